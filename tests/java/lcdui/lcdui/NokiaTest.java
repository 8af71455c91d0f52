package lcdui;

import com.nokia.mid.ui.DirectGraphics;
import com.nokia.mid.ui.DirectUtils;
import harness.Check;
import harness.Failure;
import harness.Test;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** The Nokia DirectGraphics: alpha colours, manipulations, pixel formats and refusals. */
public class NokiaTest implements Test {
    public void run() {
        alphaColours();
        manipulations();
        shortFormats();
        otherFormats();
        shapes();
        utilities();
    }

    private void alphaColours() {
        Image image = Image.createImage(4, 1);
        Graphics g = image.getGraphics();
        DirectGraphics dg = DirectUtils.getDirectGraphics(g);
        Check.equal("alpha before any ARGB colour", 0, dg.getAlphaComponent());
        Check.that(DirectUtils.getDirectGraphics(null) == null, "no DirectGraphics for null");
        g.fillRect(0, 0, 4, 1);
        dg.setARGBColor(0x80FF0000);
        Check.equal("alpha", 0x80, dg.getAlphaComponent());
        g.fillRect(0, 0, 2, 1);
        g.setColor(0xFF0000);
        g.fillRect(2, 0, 1, 1);
        int[] got = Pixels.of(image);
        Check.equal("red at 16/32 over black", 0xFF780000, got[0]);
        Check.equal("setColor draws opaque again", 0xFFF80000, got[2]);
        Check.equal("untouched", Pixels.BLACK, got[3]);
    }

    private void manipulations() {
        int[] pattern = ImageTest.pattern(3, 2);
        Image source = Image.createRGBImage(pattern, 3, 2, false);
        int H = DirectGraphics.FLIP_HORIZONTAL, V = DirectGraphics.FLIP_VERTICAL;
        // manipulation, the transform it stands for (rotations counter-clockwise)
        int[][] table = {
            {0, 0}, {H, 2}, {V, 1}, {H | V, 3},
            {90, 6}, {90 | H, 7}, {90 | V, 4}, {90 | H | V, 5},
            {180, 3}, {180 | H, 1}, {180 | V, 2}, {180 | H | V, 0},
            {270, 5}, {270 | H, 4}, {270 | V, 7}, {270 | H | V, 6},
        };
        for (int i = 0; i < table.length; i++) {
            Image nokia = Image.createImage(9, 9), midp = Image.createImage(9, 9);
            DirectUtils.getDirectGraphics(nokia.getGraphics()).drawImage(source, 4, 4,
                    Graphics.HCENTER | Graphics.VCENTER, table[i][0]);
            midp.getGraphics().drawRegion(source, 0, 0, 3, 2, table[i][1], 4, 4,
                    Graphics.HCENTER | Graphics.VCENTER);
            int[] a = Pixels.of(nokia), b = Pixels.of(midp);
            int wrong = 0;
            for (int k = 0; k < a.length; k++) {
                if (a[k] != b[k]) {
                    wrong++;
                }
            }
            Check.equal("manipulation " + Integer.toHexString(table[i][0]), 0, wrong);
        }
        final DirectGraphics dg = DirectUtils.getDirectGraphics(Image.createImage(4, 4).getGraphics());
        final Image img = source;
        int[] refused = {45, 0x8000, -1, 360};
        for (int i = 0; i < refused.length; i++) {
            final int m = refused[i];
            Check.equal("manipulation " + m, "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    dg.drawImage(img, 0, 0, 0, m);
                }
            }.thrown());
        }
        Check.equal("BASELINE", "java.lang.IllegalArgumentException", new Failure() {
            public void run() {
                dg.drawImage(img, 0, 0, Graphics.BASELINE, 0);
            }
        }.thrown());
        Image canvas = Image.createImage(6, 6);
        DirectUtils.getDirectGraphics(canvas.getGraphics()).drawImage(source, 0, 0, Graphics.LEFT, 0);
        Check.equal("a missing vertical anchor is TOP", pattern[0], Pixels.of(canvas)[0]);
    }

    private void shortFormats() {
        Image image = Image.createImage(5, 4);
        DirectGraphics dg = DirectUtils.getDirectGraphics(image.getGraphics());
        int[] formats = {DirectGraphics.TYPE_USHORT_565_RGB, DirectGraphics.TYPE_USHORT_444_RGB,
                DirectGraphics.TYPE_USHORT_4444_ARGB};
        for (int f = 0; f < formats.length; f++) {
            short[] drawn = new short[2 + 7 * 3];
            for (int i = 0; i < drawn.length; i++) {
                int v = i * 40503 + 7;
                drawn[i] = (short) (formats[f] == 565 ? v
                        : formats[f] == 444 ? v & 0x0FFF : 0xF000 | (v & 0x0FFF));
            }
            dg.drawPixels(drawn, false, 2, 7, 1, 1, 3, 3, 0, formats[f]);
            short[] read = new short[9];
            dg.getPixels(read, 0, 3, 1, 1, 3, 3, formats[f]);
            int wrong = 0;
            for (int j = 0; j < 3; j++) {
                for (int i = 0; i < 3; i++) {
                    if (read[j * 3 + i] != drawn[2 + j * 7 + i]) {
                        wrong++;
                    }
                }
            }
            Check.equal("format " + formats[f] + " round trip", 0, wrong);
        }
        // 0x8F00 in 4444 with transparency: red blended at 16/32 over black.
        Graphics g = image.getGraphics();
        g.setColor(0);
        g.fillRect(0, 0, 5, 4);
        short[] mixed = {(short) 0x8F00, (short) 0x0F00, (short) 0xFF00};
        dg.drawPixels(mixed, true, 0, 3, 0, 0, 3, 1, 0, DirectGraphics.TYPE_USHORT_4444_ARGB);
        int[] got = Pixels.of(image);
        Check.equal("alpha 8 blends", 0xFF780000, got[0]);
        Check.equal("alpha 0 skips", Pixels.BLACK, got[1]);
        Check.equal("alpha 15 writes", 0xFFF00000, got[2]);
        dg.drawPixels(mixed, false, 0, 3, 0, 1, 3, 1, 0, DirectGraphics.TYPE_USHORT_4444_ARGB);
        Check.equal("without transparency the alpha is ignored", 0xFFF00000, Pixels.of(image)[5 + 1]);
        // A manipulated block: rotated like a region.
        short[] block = new short[6];
        for (int i = 0; i < 6; i++) {
            block[i] = (short) (i * 0x0841);
        }
        dg.drawPixels(block, false, 0, 3, 0, 0, 3, 2, DirectGraphics.ROTATE_90, 565);
        short[] back = new short[6];
        dg.getPixels(back, 0, 2, 0, 0, 2, 3, 565);
        Check.equal("rotated counter-clockwise: top-left is the old top-right", block[2], back[0]);
        Check.equal("bottom-left is the old top-left", block[0], back[4]);
    }

    private void otherFormats() {
        Image image = Image.createImage(16, 11);
        final DirectGraphics dg = DirectUtils.getDirectGraphics(image.getGraphics());
        byte[] bits = new byte[32];
        for (int i = 0; i < bits.length; i++) {
            bits[i] = (byte) (i * 37 + 11);
        }
        int[] formats = {DirectGraphics.TYPE_BYTE_1_GRAY, DirectGraphics.TYPE_BYTE_1_GRAY_VERTICAL};
        for (int f = 0; f < formats.length; f++) {
            int height = formats[f] == 1 ? 8 : 11;
            dg.drawPixels(bits, null, 0, 16, 0, 0, 16, height, 0, formats[f]);
            byte[] back = new byte[32];
            byte[] mask = new byte[32];
            dg.getPixels(back, mask, 0, 16, 0, 0, 16, height, formats[f]);
            int usedBytes = formats[f] == 1 ? 16 : 32;
            int wrong = 0;
            for (int i = 0; i < usedBytes; i++) {
                int keep = formats[f] == -1 && i >= 16 ? 0x07 : 0xFF;
                if (((back[i] ^ bits[i]) & keep) != 0 || (mask[i] & keep) != keep) {
                    wrong++;
                }
            }
            Check.equal("byte format " + formats[f] + " round trip, height " + height, 0, wrong);
        }
        Graphics g = image.getGraphics();
        g.setColor(0x123456);
        g.fillRect(0, 0, 16, 11);
        int[] argb = new int[4];
        dg.getPixels(argb, 0, 2, 3, 3, 2, 2, DirectGraphics.TYPE_INT_888_RGB);
        Check.equal("888 keeps the colour, low bits zero", 0x103450, argb[3]);
        dg.getPixels(argb, 0, 2, 3, 3, 2, 2, DirectGraphics.TYPE_INT_8888_ARGB);
        Check.equal("8888 is opaque", 0xFF103450, argb[0]);
        Check.equal("int pixels are never drawn", "The native pixel format is not int-based format!",
                new Failure() {
                    public void run() {
                        dg.drawPixels(new int[4], false, 0, 2, 0, 0, 2, 2, 0,
                                DirectGraphics.TYPE_INT_8888_ARGB);
                    }

                    public String thrown() {
                        try {
                            run();
                            return "none";
                        } catch (IllegalArgumentException e) {
                            return e.getMessage();
                        }
                    }
                }.thrown());
        Object[][] refused = {
            {"java.lang.IllegalArgumentException", new Failure() {
                public void run() { dg.getPixels(new short[100], 0, 10, 10, 5, 7, 2, 565); } }},
            {"java.lang.IllegalArgumentException", new Failure() {
                public void run() { dg.getPixels(new short[100], 0, 10, 0, 10, 2, 2, 565); } }},
            {"java.lang.IllegalArgumentException", new Failure() {
                public void run() { dg.getPixels(new short[100], 0, 10, 0, 0, 2, 2, 555); } }},
            {"java.lang.ArrayIndexOutOfBoundsException", new Failure() {
                public void run() { dg.getPixels(new short[10], 0, 5, 0, 0, 5, 3, 565); } }},
            {"java.lang.ArrayIndexOutOfBoundsException", new Failure() {
                public void run() { dg.drawPixels(new short[10], false, -1, 5, 0, 0, 2, 2, 0, 565); } }},
            {"java.lang.IllegalArgumentException", new Failure() {
                public void run() { dg.drawPixels(new short[10], false, 0, 5, 0, 0, 2, 2, 0, 8888); } }},
            {"java.lang.IllegalArgumentException", new Failure() {
                public void run() { dg.drawPixels(new byte[10], null, 0, 4, 0, 0, 8, 2, 0, 1); } }},
            {"java.lang.ArrayIndexOutOfBoundsException", new Failure() {
                public void run() { dg.drawPixels(new byte[1], null, 0, 8, 0, 0, 8, 2, 0, 1); } }},
            {"java.lang.NullPointerException", new Failure() {
                public void run() { dg.drawPixels((short[]) null, false, 0, 5, 0, 0, 2, 2, 0, 565); } }},
        };
        for (int i = 0; i < refused.length; i++) {
            Check.equal("pixel refusal " + i, refused[i][0], ((Failure) refused[i][1]).thrown());
        }
    }

    private void shapes() {
        Image image = Image.createImage(10, 10);
        Graphics g = image.getGraphics();
        DirectGraphics dg = DirectUtils.getDirectGraphics(g);
        dg.drawTriangle(0, 0, 9, 0, 0, 9, 0x00FF0000);
        dg.fillPolygon(new int[] {0, 9, 9}, 0, new int[] {0, 0, 9}, 0, 3, 0x00FF0000);
        int[] got = Pixels.of(image);
        int drawn = 0;
        for (int i = 0; i < got.length; i++) {
            if (got[i] != Pixels.WHITE) {
                drawn++;
            }
        }
        Check.equal("alpha 0 draws nothing", 0, drawn);
        g.translate(1, 1);
        dg.fillTriangle(0, 0, 6, 0, 0, 6, 0xFF0000F8);
        dg.drawPolygon(new int[] {-1, 7, 7, -1}, 1, new int[] {9, 9, 7, 7, 7}, 1, 3, 0xFFF80000);
        got = Pixels.of(image);
        Check.equal("fillTriangle with the translation", 0xFF0000F8, got[2 * 10 + 2]);
        Check.equal("and its colour left the Graphics alone", 0, g.getColor());
        Check.equal("polygon outline from point to point", 0xFFF80000, got[8 * 10 + 4]);
        Check.equal("and from the last point to the first", 0xFFF80000, got[9 * 10 + 4]);
        Check.equal("polygon offsets beyond the arrays", "java.lang.ArrayIndexOutOfBoundsException",
                new Failure() {
                    public void run() {
                        Image i = Image.createImage(2, 2);
                        DirectUtils.getDirectGraphics(i.getGraphics()).fillPolygon(new int[3], 1,
                                new int[3], 0, 3, -1);
                    }
                }.thrown());
    }

    private void utilities() {
        Image filled = DirectUtils.createImage(3, 2, 0x400000F8);
        Check.that(filled.isMutable(), "createImage(w, h, argb) is mutable");
        Check.equal("filled opaquely", 0xFF0000F8, Pixels.of(filled)[5]);
        int[] argb = {0x00000000, 0xFF102030};
        byte[] png = PngWriter.write(argb, 2, 1, true);
        Image decoded = DirectUtils.createImage(png, 0, png.length);
        Check.that(decoded.isMutable(), "a decoded image comes back mutable");
        int[] got = Pixels.of(decoded);
        Check.equal("transparent pixels come out white", Pixels.WHITE, got[0]);
        Check.equal("others as decoded", 0xFF102030, got[1]);
    }
}
