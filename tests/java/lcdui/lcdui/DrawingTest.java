package lcdui;

import harness.Check;
import harness.Failure;
import harness.Test;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * Drawing into mutable images, read back with getRGB and compared with the pixels each
 * call must cover, worked out here from the rules and not from the renderer.
 */
public class DrawingTest implements Test {
    private static final int BLUE = 0xFF0000F8;
    private static final int RED = 0xFFF80000;

    public void run() {
        fills();
        outlines();
        rgbBlending();
        images();
        copies();
        anchors();
        shapes();
    }

    /** Checks every pixel of the image: inside(x, y) gives `in`, anything else `out`. */
    private static void compare(String what, Image image, Shape shape, int in, int out) {
        int[] got = Pixels.of(image);
        int w = image.getWidth(), wrong = 0;
        for (int i = 0; i < got.length; i++) {
            int want = shape.inside(i % w, i / w) ? in : out;
            if (got[i] != want && wrong++ < 3) {
                Check.fail(what + " at " + (i % w) + "," + (i / w) + ": expected "
                        + Pixels.hex(want) + ", got " + Pixels.hex(got[i]));
            }
        }
    }

    interface Shape {
        boolean inside(int x, int y);
    }

    private void fills() {
        // translate x, y; clipRect x, y, w, h; fillRect x, y, w, h
        int[][] cases = {
            {0, 0, 0, 0, 20, 16, 2, 3, 5, 4},
            {3, 2, 0, 0, 10, 10, -5, 4, 12, 20},
            {-4, -4, 4, 4, 8, 8, 0, 0, 100, 100},
            {0, 0, 0, 0, 20, 16, 5, 5, 0, 3},
            {0, 0, 0, 0, 20, 16, 5, 5, -3, 3},
            {0, 0, 0, 0, 20, 16, Integer.MIN_VALUE, 0, Integer.MAX_VALUE, 8},
        };
        for (int i = 0; i < cases.length; i++) {
            final int[] c = cases[i];
            Image image = Image.createImage(20, 16);
            Graphics g = image.getGraphics();
            g.setColor(0x0000FF);
            g.translate(c[0], c[1]);
            g.clipRect(c[2], c[3], c[4], c[5]);
            g.setStrokeStyle(Graphics.DOTTED);
            g.fillRect(c[6], c[7], c[8], c[9]);
            compare("fill case " + i, image, new Shape() {
                public boolean inside(int x, int y) {
                    long rx = (long) c[6] + c[0], ry = (long) c[7] + c[1];
                    long cx = (long) c[2] + c[0], cy = (long) c[3] + c[1];
                    return x >= rx && x < rx + c[8] && y >= ry && y < ry + c[9]
                            && x >= cx && x < cx + c[4] && y >= cy && y < cy + c[5];
                }
            }, BLUE, Pixels.WHITE);
        }
    }

    private void outlines() {
        Image image = Image.createImage(12, 10);
        Graphics g = image.getGraphics();
        g.drawRect(2, 3, 5, 4);
        compare("drawRect covers (w + 1) x (h + 1)", image, new Shape() {
            public boolean inside(int x, int y) {
                return x >= 2 && x <= 7 && y >= 3 && y <= 7 && (x == 2 || x == 7 || y == 3 || y == 7);
            }
        }, Pixels.BLACK, Pixels.WHITE);

        image = Image.createImage(16, 10);
        g = image.getGraphics();
        g.drawLine(1, 1, 8, 1);
        g.drawLine(12, 9, 12, 2);
        g.drawLine(0, 3, 5, 8);
        compare("lines", image, new Shape() {
            public boolean inside(int x, int y) {
                return (y == 1 && x >= 1 && x <= 8) || (x == 12 && y >= 2)
                        || (x - y == -3 && x <= 5);
            }
        }, Pixels.BLACK, Pixels.WHITE);

        image = Image.createImage(16, 1);
        g = image.getGraphics();
        g.setStrokeStyle(Graphics.DOTTED);
        g.drawLine(0, 0, 13, 0);
        compare("a dotted line: four on, three off", image, new Shape() {
            public boolean inside(int x, int y) {
                return x <= 13 && x % 7 < 4;
            }
        }, Pixels.BLACK, Pixels.WHITE);
    }

    private void rgbBlending() {
        int[] alphas = {0x00, 0x01, 0x07, 0x08, 0x80, 0xC3, 0xFE, 0xFF};
        int[] colours = {0xFFFFFF, 0xF81C08, 0x3060A0};
        Image image = Image.createImage(alphas.length, colours.length);
        Graphics g = image.getGraphics();
        g.fillRect(0, 0, alphas.length, colours.length);
        int[] argb = new int[alphas.length * colours.length];
        for (int c = 0; c < colours.length; c++) {
            for (int a = 0; a < alphas.length; a++) {
                argb[c * alphas.length + a] = alphas[a] << 24 | colours[c];
            }
        }
        g.drawRGB(argb, 0, alphas.length, 0, 0, alphas.length, colours.length, true);
        int[] got = Pixels.of(image);
        for (int c = 0; c < colours.length; c++) {
            for (int a = 0; a < alphas.length; a++) {
                // Over black each 5- or 6-bit channel scales by a5 / 32, a5 = alpha >> 3.
                int a5 = alphas[a] >> 3, rgb = colours[c];
                int r = alphas[a] == 0xFF ? rgb >> 19 & 31 : ((rgb >> 19 & 31) * a5) >> 5;
                int gr = alphas[a] == 0xFF ? rgb >> 10 & 63 : ((rgb >> 10 & 63) * a5) >> 5;
                int b = alphas[a] == 0xFF ? rgb >> 3 & 31 : ((rgb >> 3 & 31) * a5) >> 5;
                int want = 0xFF000000 | r << 19 | gr << 10 | b << 3;
                Check.equal("alpha " + Pixels.hex(alphas[a]) + " of " + Pixels.hex(rgb), want,
                        got[c * alphas.length + a]);
            }
        }
        g.drawRGB(argb, 0, alphas.length, 0, 0, alphas.length, colours.length, false);
        got = Pixels.of(image);
        Check.equal("without processAlpha the colour is written", Pixels.kept(colours[1]),
                got[alphas.length]);

        final Graphics target = Image.createImage(4, 4).getGraphics();
        final int[] hundred = new int[100];
        Check.equal("drawRGB reading before the array", "java.lang.ArrayIndexOutOfBoundsException",
                new Failure() {
                    public void run() {
                        target.drawRGB(hundred, -2, 10, 0, 0, 3, 2, false);
                    }
                }.thrown());
        Check.equal("drawRGB past its end", "java.lang.ArrayIndexOutOfBoundsException",
                new Failure() {
                    public void run() {
                        target.drawRGB(hundred, 95, 10, 0, 0, 5, 2, false);
                    }
                }.thrown());
        Check.equal("drawRGB of width 0 checks nothing", "none", new Failure() {
            public void run() {
                target.drawRGB(hundred, 500, 10, 0, 0, 0, 2, false);
            }
        }.thrown());
    }

    private void images() {
        final int[] source = ImageTest.pattern(4, 3);
        source[1] = 0x00FFFFFF;
        source[6] = 0x00000000;
        Image sprite = Image.createRGBImage(source, 4, 3, true);
        // Drawn with its centre at 10, 8 over red: transparent pixels leave the red.
        Image image = Image.createImage(20, 16);
        Graphics g = image.getGraphics();
        g.setColor(0xFF0000);
        g.fillRect(0, 0, 20, 16);
        g.drawImage(sprite, 10, 8, Graphics.HCENTER | Graphics.VCENTER);
        int[] got = Pixels.of(image);
        int wrong = 0;
        for (int y = 0; y < 16; y++) {
            for (int x = 0; x < 20; x++) {
                int sx = x - 8, sy = y - 7, want = RED;
                if (sx >= 0 && sx < 4 && sy >= 0 && sy < 3 && (source[sy * 4 + sx] >>> 24) != 0) {
                    want = source[sy * 4 + sx];
                }
                if (got[y * 20 + x] != want) {
                    wrong++;
                }
            }
        }
        Check.equal("drawImage with transparency, centred", 0, wrong);

        // drawRegion with rotate 90 and its bottom-right at 19, 15.
        image = Image.createImage(20, 16);
        g = image.getGraphics();
        Image opaque = Image.createRGBImage(ImageTest.pattern(4, 3), 4, 3, false);
        g.drawRegion(opaque, 1, 0, 3, 2, 5, 19, 15, Graphics.BOTTOM | Graphics.RIGHT);
        got = Pixels.of(image);
        int[] p = ImageTest.pattern(4, 3);
        wrong = 0;
        for (int y = 0; y < 16; y++) {
            for (int x = 0; x < 20; x++) {
                int i = x - 17, j = y - 12, want = Pixels.WHITE;
                if (i >= 0 && i < 2 && j >= 0 && j < 3) {
                    want = p[(2 - 1 - i) * 4 + 1 + j];
                }
                if (got[y * 20 + x] != want) {
                    wrong++;
                }
            }
        }
        Check.equal("drawRegion rotated, anchored bottom-right", 0, wrong);

        final Image self = Image.createImage(4, 4);
        final Graphics onSelf = self.getGraphics();
        final Image other = Image.createImage(4, 4);
        Object[][] refusals = {
            {"the target as source", new Failure() {
                public void run() { onSelf.drawRegion(self, 0, 0, 1, 1, 0, 0, 0, 0); } }},
            {"transform 8", new Failure() {
                public void run() { onSelf.drawRegion(other, 0, 0, 1, 1, 8, 0, 0, 0); } }},
            {"negative width", new Failure() {
                public void run() { onSelf.drawRegion(other, 0, 0, -1, 1, 0, 0, 0, 0); } }},
            {"region beyond the source", new Failure() {
                public void run() { onSelf.drawRegion(other, 2, 0, 3, 1, 0, 0, 0, 0); } }},
            {"BASELINE", new Failure() {
                public void run() { onSelf.drawRegion(other, 0, 0, 1, 1, 0, 0, 0,
                        Graphics.BASELINE | Graphics.LEFT); } }},
        };
        for (int i = 0; i < refusals.length; i++) {
            Check.equal("drawRegion: " + refusals[i][0], "java.lang.IllegalArgumentException",
                    ((Failure) refusals[i][1]).thrown());
        }
        Check.equal("drawImage of null", "java.lang.NullPointerException", new Failure() {
            public void run() {
                onSelf.drawImage(null, 0, 0, 0);
            }
        }.thrown());
    }

    private void copies() {
        Image image = Image.createRGBImage(ImageTest.pattern(5, 4), 5, 4, false);
        Image canvas = Image.createImage(5, 4);
        Graphics g = canvas.getGraphics();
        g.drawImage(image, 0, 0, 0);
        g.copyArea(0, 0, 5, 3, 0, 1, Graphics.TOP | Graphics.LEFT);
        int[] got = Pixels.of(canvas), p = ImageTest.pattern(5, 4);
        int wrong = 0;
        for (int i = 0; i < 20; i++) {
            int want = i < 5 ? p[i] : p[i - 5];
            if (got[i] != want) {
                wrong++;
            }
        }
        Check.equal("copyArea one row down over itself", 0, wrong);
        g.copyArea(0, 1, 5, 3, 0, 0, 0);
        got = Pixels.of(canvas);
        wrong = 0;
        for (int i = 0; i < 15; i++) {
            if (got[i] != p[i]) {
                wrong++;
            }
        }
        Check.equal("and back up", 0, wrong);
        final Graphics fixed = g;
        Check.equal("copyArea of a region outside", "java.lang.IllegalArgumentException",
                new Failure() {
                    public void run() {
                        fixed.copyArea(1, 0, 5, 1, 0, 0, 0);
                    }
                }.thrown());
    }

    private void anchors() {
        final Graphics g = Image.createImage(30, 30).getGraphics();
        final Image image = Image.createImage(2, 2);
        int L = Graphics.LEFT, H = Graphics.HCENTER, R = Graphics.RIGHT, T = Graphics.TOP;
        int V = Graphics.VCENTER, B = Graphics.BOTTOM, BL = Graphics.BASELINE;
        // anchor, text accepts it, image accepts it
        int[][] cases = {
            {0, 1, 1}, {T | L, 1, 1}, {T | H, 1, 1}, {B | R, 1, 1}, {BL | L, 1, 0},
            {V | L, 0, 1}, {T | V | L, 0, 0}, {L, 0, 0}, {T, 0, 0}, {T | L | R, 0, 0},
            {T | B | L, 0, 0}, {T | L | 128, 0, 0}, {V | H, 0, 1},
        };
        for (int i = 0; i < cases.length; i++) {
            final int anchor = cases[i][0];
            String text = new Failure() {
                public void run() {
                    g.drawString("a", 5, 5, anchor);
                }
            }.thrown();
            String picture = new Failure() {
                public void run() {
                    g.drawImage(image, 5, 5, anchor);
                }
            }.thrown();
            String refused = "java.lang.IllegalArgumentException";
            Check.equal("text anchor " + anchor, cases[i][1] == 1 ? "none" : refused, text);
            Check.equal("image anchor " + anchor, cases[i][2] == 1 ? "none" : refused, picture);
        }
    }

    private void shapes() {
        Image image = Image.createImage(12, 12);
        Graphics g = image.getGraphics();
        g.fillTriangle(0, 0, 10, 0, 0, 10);
        int[] got = Pixels.of(image);
        Check.equal("triangle corner", Pixels.BLACK, got[0]);
        Check.equal("triangle inside", Pixels.BLACK, got[2 * 12 + 2]);
        Check.equal("triangle outside", Pixels.WHITE, got[9 * 12 + 9]);

        image = Image.createImage(13, 13);
        g = image.getGraphics();
        g.fillArc(1, 1, 11, 11, 0, 360);
        got = Pixels.of(image);
        Check.equal("disc centre", Pixels.BLACK, got[6 * 13 + 6]);
        Check.equal("disc leaves the corner", Pixels.WHITE, got[1 * 13 + 1]);
        Check.equal("nothing outside its box", Pixels.WHITE, got[0]);

        // A negative arc is the positive one over the same angles; starts wrap at 360.
        int[][] same = {{0, -90, 270, 90}, {-500, 10, 220, 10}, {45, 400, 45, 400}, {720, 30, 0, 30}};
        for (int i = 0; i < same.length; i++) {
            Image a = Image.createImage(21, 21), b = Image.createImage(21, 21);
            a.getGraphics().drawArc(0, 0, 20, 20, same[i][0], same[i][1]);
            b.getGraphics().drawArc(0, 0, 20, 20, same[i][2], same[i][3]);
            int[] pa = Pixels.of(a), pb = Pixels.of(b);
            int wrong = 0;
            for (int k = 0; k < pa.length; k++) {
                if (pa[k] != pb[k]) {
                    wrong++;
                }
            }
            Check.equal("arc " + same[i][0] + ", " + same[i][1], 0, wrong);
        }
    }
}
