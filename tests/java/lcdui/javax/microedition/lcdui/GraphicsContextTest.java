package javax.microedition.lcdui;

import harness.Check;
import harness.Failure;
import harness.Test;

/**
 * The package's own state operations: saving and restoring the drawing state with the hard
 * clip, reset and resize (the paint sequence and buffer switches use them).
 */
public class GraphicsContextTest implements Test {
    public void run() {
        pushAndPop();
        hardClip();
        resetAndResize();
    }

    private void pushAndPop() {
        final Graphics g = Image.createImage(100, 80).getGraphics();
        g.translate(3, 4);
        g.setClip(10, 10, 50, 50);
        g.setColor(0x102030);
        g.push_context();
        g.translate(5, 5);
        g.setClip(0, 0, 10, 10);
        g.setColor(0xFFFFFF);
        g.setStrokeStyle(Graphics.DOTTED);
        g.push_context();
        g.setColor(0x00FF00);
        g.pop_context();
        Check.equal("inner pop: colour", 0xFFFFFF, g.getColor());
        Check.equal("inner pop: translation", 8, g.getTranslateX());
        g.pop_context();
        Check.equal("outer pop: colour", 0x102030, g.getColor());
        Check.equal("outer pop: translation", 3, g.getTranslateX());
        Check.equal("outer pop: clip x", 10, g.getClipX());
        Check.equal("outer pop: clip width", 50, g.getClipWidth());
        Check.equal("outer pop: stroke", Graphics.SOLID, g.getStrokeStyle());
        GraphicsContext first = g.contextCache;
        g.push_context();
        g.pop_context();
        Check.that(g.contextCache == first && first.next != null,
                "records are kept and reused at the same depth");
        Check.equal("a pop with nothing saved", "java.lang.NullPointerException", new Failure() {
            public void run() {
                g.pop_context();
            }
        }.thrown());
    }

    private void hardClip() {
        Graphics g = Image.createImage(100, 80).getGraphics();
        g.push_context();
        g.clipRect(20, 20, 40, 40);
        g.setHardClip();
        g.setClip(0, 0, 100, 80);
        Check.equal("setClip stays inside the hard clip", 20, g.getClipX());
        Check.equal("its width", 40, g.getClipWidth());
        g.pop_context();
        // The saved clip was the whole image: restored within the hard clip.
        Check.equal("pop intersects with the hard clip x", 20, g.getClipX());
        Check.equal("y", 20, g.getClipY());
        Check.equal("width", 40, g.getClipWidth());
        Check.equal("height", 40, g.getClipHeight());
        g.clearHardClip();
        g.setClip(0, 0, 100, 80);
        Check.equal("after clearHardClip the whole image", 100, g.getClipWidth());
        g.hardClipEnabled = 0;
        g.clipRect(5, 5, 10, 10);
        g.setHardClip();
        g.setClip(0, 0, 100, 80);
        Check.equal("a disabled hard clip is left alone", 100, g.getClipWidth());
    }

    private void resetAndResize() {
        Image image = Image.createImage(50, 40);
        Graphics g = image.getGraphics();
        g.translate(5, 5);
        g.setColor(0xABCDEF);
        g.setClip(1, 1, 2, 2);
        g.setFont(Font.getFont(Font.FACE_MONOSPACE, Font.STYLE_BOLD, Font.SIZE_LARGE));
        g.reset(2, 3, 12, 23);
        Check.equal("reset: color", 0, g.getColor());
        Check.equal("reset: translation", 0, g.getTranslateX());
        Check.that(g.getFont() == Font.getDefaultFont(), "reset: default font");
        Check.equal("reset: clip x", 2, g.getClipX());
        Check.equal("reset: clip height", 20, g.getClipHeight());
        g.resize(70000, 20);
        Check.that(g.target == null, "resize forgets the target");
        Check.equal("sizes are masked to 15 bits", 70000 & 0x7FFF, g.width);
        g.fillRect(0, 0, 10, 10);
        g.setDestination(image);
        Check.that(g.target == image, "setDestination");
    }
}
