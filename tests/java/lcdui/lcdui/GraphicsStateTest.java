package lcdui;

import harness.Check;
import harness.Failure;
import harness.Test;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** The class-side drawing state: clip and translation, colours, gray levels, stroke. */
public class GraphicsStateTest implements Test {
    public void run() {
        clipAndTranslate();
        colours();
        refusals();
    }

    private static final int CLIP = 0, SET = 1;

    private void clipAndTranslate() {
        // translate dx, dy; clipRect or setClip x, y, w, h; then getClipX, Y, Width, Height.
        int[][] cases = {
            {0, 0, CLIP, 10, 20, 30, 40, 10, 20, 30, 40},
            {5, 7, CLIP, 10, 20, 30, 40, 10, 20, 30, 40},
            {0, 0, CLIP, -10, -10, 30, 30, 0, 0, 20, 20},
            {0, 0, CLIP, 90, 70, 30, 30, 90, 70, 10, 10},
            {0, 0, CLIP, 10, 20, 0, 40, 0, 0, 0, 0},
            {0, 0, CLIP, 10, 20, 30, -1, 0, 0, 0, 0},
            {0, 0, CLIP, 200, 20, 30, 40, 0, 0, 0, 0},
            {0, 0, CLIP, Integer.MAX_VALUE - 5, 0, 100, 10, 0, 0, 0, 0},
            {0, 0, CLIP, 10, 10, Integer.MAX_VALUE, Integer.MAX_VALUE, 10, 10, 90, 70},
            {0, 0, SET, -50, -50, 500, 500, 0, 0, 100, 80},
            {20, 10, SET, -50, -50, 500, 500, -20, -10, 100, 80},
            {20, 10, CLIP, 0, 0, 10, 10, 0, 0, 10, 10},
            {-30, 0, CLIP, 40, 0, 10, 10, 40, 0, 10, 10},
            {0, 0, SET, 10, 10, 0, 5, 0, 0, 0, 0},
        };
        for (int i = 0; i < cases.length; i++) {
            int[] c = cases[i];
            Graphics g = Image.createImage(100, 80).getGraphics();
            g.translate(c[0], c[1]);
            if (c[2] == CLIP) {
                g.clipRect(c[3], c[4], c[5], c[6]);
            } else {
                g.setClip(c[3], c[4], c[5], c[6]);
            }
            String what = "case " + i;
            Check.equal(what + " clip x", c[7], g.getClipX());
            Check.equal(what + " clip y", c[8], g.getClipY());
            Check.equal(what + " clip width", c[9], g.getClipWidth());
            Check.equal(what + " clip height", c[10], g.getClipHeight());
        }
        Graphics g = Image.createImage(100, 80).getGraphics();
        g.clipRect(10, 10, 20, 20);
        g.clipRect(50, 50, 5, 5);
        Check.equal("an empty clip stays at the old clip's left", 10, g.getClipX());
        Check.equal("and top", 10, g.getClipY());
        g.setClip(0, 0, 100, 80);
        g.translate(3, 4);
        g.translate(-1, 1);
        Check.equal("translations add up x", 2, g.getTranslateX());
        Check.equal("and y", 5, g.getTranslateY());
        Check.equal("the clip in translated coordinates", -2, g.getClipX());
    }

    private void colours() {
        Graphics g = Image.createImage(4, 4).getGraphics();
        Check.equal("a new Graphics draws black", 0, g.getColor());
        g.setColor(0x12345678);
        Check.equal("setColor keeps the RGB part", 0x345678, g.getColor());
        Check.equal("red", 0x34, g.getRedComponent());
        Check.equal("green", 0x56, g.getGreenComponent());
        Check.equal("blue", 0x78, g.getBlueComponent());
        g.setColor(10, 200, 30);
        Check.equal("gray of a colour", (76 * 10 + 150 * 200 + 29 * 30) >> 8, g.getGrayScale());
        g.setGrayScale(99);
        Check.equal("a gray level sets all channels", 0x636363, g.getColor());
        Check.equal("and reads back", 99, g.getGrayScale());
        int[][] display = {
            {0xFFFFFF, 0xF8FCF8}, {0x0000FF, 0x0000F8}, {0x123456, 0x103450},
            {0xFF070307, 0x000000}, {0x08040C, 0x080408},
        };
        for (int i = 0; i < display.length; i++) {
            Check.equal("display colour of " + Pixels.hex(display[i][0]), display[i][1],
                    g.getDisplayColor(display[i][0]));
        }
        g.setStrokeStyle(Graphics.DOTTED);
        Check.equal("stroke", Graphics.DOTTED, g.getStrokeStyle());
        g.setFont(null);
        Check.that(g.getFont() == javax.microedition.lcdui.Font.getDefaultFont(),
                "setFont(null) gives the default font");
    }

    private void refusals() {
        final Graphics g = Image.createImage(4, 4).getGraphics();
        String[][] cases = {
            {"setColor(256, 0, 0)", new Failure() {
                public void run() { g.setColor(256, 0, 0); } }.thrown()},
            {"setColor(0, -1, 0)", new Failure() {
                public void run() { g.setColor(0, -1, 0); } }.thrown()},
            {"setGrayScale(256)", new Failure() {
                public void run() { g.setGrayScale(256); } }.thrown()},
            {"setStrokeStyle(2)", new Failure() {
                public void run() { g.setStrokeStyle(2); } }.thrown()},
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal(cases[i][0], "java.lang.IllegalArgumentException", cases[i][1]);
        }
        Check.equal("state unchanged by a refusal", 0, g.getColor());
        Check.equal("image getGraphics of an immutable image", "java.lang.IllegalStateException",
                new Failure() {
                    public void run() {
                        Image.createImage(Image.createImage(2, 2)).getGraphics();
                    }
                }.thrown());
    }
}
