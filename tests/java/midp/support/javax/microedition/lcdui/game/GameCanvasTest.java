package javax.microedition.lcdui.game;

import com.vorx.midp.lcdui.GameAccess;
import com.vorx.midp.lcdui.LcduiAccess;
import harness.Check;
import harness.Test;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.DisplayDriver;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import midptest.RecordingPeer;

/**
 * GameCanvas against the recording peer: flush rectangles cut to the buffer, the buffer
 * reaching the screen through paint, polled key states, the collection of forgotten
 * Graphics, and a rotation that keeps the picture and retargets the Graphics handed out.
 */
public class GameCanvasTest implements Test {
    static final class Game extends GameCanvas {
        Game(boolean suppress) {
            super(suppress);
            setTitle("g");
        }
    }

    /** The colours drawn, as they read back from the 5-6-5 pictures. */
    private static final int RED = 0xFFF80000;
    private static final int BLUE = 0xFF0000F8;
    private static final int GREEN = 0xFF00FC00;

    private Display display;
    private RecordingPeer peer;
    private int w;
    private int h;

    public void run() {
        midp.Console.capture();
        try {
            display = DisplayDriver.foreground("G");
            peer = RecordingPeer.last;
            peer.take();
            Game game = new Game(true);
            w = game.buffer.width();
            h = game.buffer.height();
            Check.that(w > 0 && h > 0 && w == peer.getFullWidth(display)
                    && h == peer.getFullHeight(display), "the buffer covers the full screen");
            notShown(game);
            DisplayDriver.show(display, game);
            peer.take();
            flushes(game);
            drawing(game);
            keys(game);
            collection(new Game(false));
            rotation(new Game(false));
        } finally {
            midp.Console.release();
        }
    }

    private void notShown(Game game) {
        LcduiAccess.lcdui().canvasFireKeyPressed(game, -1);
        Check.equal("no key states while not shown", 0, game.getKeyStates());
        LcduiAccess.lcdui().canvasFireKeyReleased(game, -1);
        game.flushGraphics();
        game.flushGraphics(0, 0, 10, 10);
        Check.equal("no flush while not shown", "", peer.take());
    }

    private void flushes(Game game) {
        int[][] cases = {
            {-10, -10, 20, 20, 0, 0, 10, 10},
            {w - 5, h - 5, 20, 20, w - 5, h - 5, 5, 5},
            {0, 0, w, h, 0, 0, w, h},
            {-100, -100, w + 200, h + 200, 0, 0, w, h},
            {w, 0, 10, 10},
            {0, h, 10, 10},
            {-20, -20, 20, 20},
            {5, 5, 0, 10},
            {5, 5, -3, 10},
        };
        for (int i = 0; i < cases.length; i++) {
            int[] c = cases[i];
            game.flushGraphics(c[0], c[1], c[2], c[3]);
            String expected = c.length == 4 ? ""
                    : "flush g " + c[4] + " " + c[5] + " " + c[6] + " " + c[7] + "\n";
            Check.equal("flush " + c[0] + " " + c[1] + " " + c[2] + " " + c[3], expected,
                    peer.take());
        }
        game.flushGraphics();
        Check.equal("the whole buffer", "flush g\n", peer.take());
    }

    private void drawing(Game game) {
        Graphics g = game.getGraphics();
        Check.that(g != game.getGraphics(), "a new Graphics each call");
        g.setColor(0xFF0000);
        g.fillRect(0, 0, w, h);
        g.setColor(0x0000FF);
        g.fillRect(10, 20, 1, 1);
        game.repaint();
        DisplayDriver.handleEvents(display);
        Check.equal("painted through the peer", "paint g\n", peer.take());
        Check.equal("the buffer reached the picture", RED, pixel(peer.screen(), 0, 0));
        Check.equal("with what was drawn", BLUE, pixel(peer.screen(), 10, 20));
        try {
            game.paint(null);
            Check.fail("paint(null)");
        } catch (NullPointerException expected) {
        }
    }

    private void keys(Game game) {
        LcduiAccess.lcdui().canvasFireKeyPressed(game, -1);
        LcduiAccess.lcdui().canvasFireKeyReleased(game, -1);
        LcduiAccess.lcdui().canvasFireKeyPressed(game, 53);
        Check.equal("a tap and a held key", GameCanvas.UP_PRESSED | GameCanvas.FIRE_PRESSED,
                game.getKeyStates());
        Check.equal("the held key only", GameCanvas.FIRE_PRESSED, game.getKeyStates());
        LcduiAccess.lcdui().canvasFireKeyReleased(game, 53);
        Check.equal("none", 0, game.getKeyStates());
    }

    private void collection(Game game) {
        Graphics[] held = new Graphics[128];
        for (int i = 0; i < held.length; i++) {
            held[i] = game.getGraphics();
        }
        Check.equal("all 128 alive: the threshold doubles", 256, game.buffer.collectThreshold);
        Check.equal("none dropped", 128, game.buffer.handedOut.size());
        for (int i = 0; i < held.length; i++) {
            held[i] = null;
        }
        for (int i = 128; i < 256; i++) {
            game.getGraphics();
        }
        Check.equal("forgotten ones collected: the threshold stays", 256,
                game.buffer.collectThreshold);
        Check.that(game.buffer.handedOut.size() < 128, "forgotten Graphics dropped from the list");
    }

    private void rotation(Game game) {
        Graphics g = game.getGraphics();
        g.setColor(0xFF0000);
        g.fillRect(0, 0, w / 2, h);
        g.setColor(0x0000FF);
        g.fillRect(w / 2, 0, w - w / 2, h);
        GameAccess.game().gameCanvasNotifySizeChanged(game, h, w);
        Image landscape = game.buffer.currentImage();
        Check.equal("landscape", h, landscape.getWidth());
        Check.equal("left kept", RED, pixel(landscape, 0, 0));
        Check.equal("left kept at the middle", RED, pixel(landscape, h / 2 - 2, w - 1));
        Check.equal("right kept", BLUE, pixel(landscape, h / 2 + 2, 0));
        Check.equal("right kept at the corner", BLUE, pixel(landscape, h - 1, w - 1));
        Check.equal("the old Graphics now covers the landscape picture", h, g.getClipWidth());
        g.setColor(0x00FF00);
        g.fillRect(h - 1, 0, 1, 1);
        Check.equal("and draws into it", GREEN, pixel(landscape, h - 1, 0));
        GameAccess.game().gameCanvasNotifySizeChanged(game, h + 1, w);
        Check.that(game.buffer.currentImage() == landscape, "no turn, no switch");
        GameAccess.game().gameCanvasNotifySizeChanged(game, w, h);
        Check.equal("back to portrait", w, game.buffer.currentImage().getWidth());
    }

    private static int pixel(Image image, int x, int y) {
        int[] p = new int[1];
        image.getRGB(p, 0, 1, x, y, 1, 1);
        return p[0];
    }
}
