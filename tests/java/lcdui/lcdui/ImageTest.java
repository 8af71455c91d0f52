package lcdui;

import harness.Check;
import harness.Failure;
import harness.Test;
import java.io.ByteArrayInputStream;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** Every way of making an image, read back with getRGB, and their refusals. */
public class ImageTest implements Test {
    public void run() throws Throwable {
        mutableImages();
        rgbImages();
        regions();
        copies();
        decoding();
        getRgbRefusals();
    }

    /** A width x height image whose pixels all differ and are exact in 5-6-5. */
    static int[] pattern(int width, int height) {
        int[] argb = new int[width * height];
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                argb[y * width + x] = 0xFF000000 | (x * 16) << 16 | (y * 16) << 8 | ((x + y) * 8);
            }
        }
        return argb;
    }

    private void mutableImages() {
        Image image = Image.createImage(7, 3);
        Check.that(image.isMutable(), "createImage(w, h) is mutable");
        Check.equal("width", 7, image.getWidth());
        int[] pixels = Pixels.of(image);
        for (int i = 0; i < pixels.length; i++) {
            Check.equal("a new image is white at " + i, Pixels.WHITE, pixels[i]);
        }
        Check.equal("createImage(0, 1)", "java.lang.IllegalArgumentException", new Failure() {
            public void run() {
                Image.createImage(0, 1);
            }
        }.thrown());
        Check.equal("a side above 32767", "java.lang.OutOfMemoryError", new Failure() {
            public void run() {
                Image.createImage(40000, 1);
            }
        }.thrown());
    }

    private void rgbImages() {
        int[] argb = {0xFF102030, 0x80FF0000, 0x00123456, 0x12FFFFFF};
        int[] alpha = Pixels.of(Image.createRGBImage(argb, 2, 2, true));
        int[] opaque = Pixels.of(Image.createRGBImage(argb, 2, 2, false));
        for (int i = 0; i < 4; i++) {
            Check.equal("processAlpha keeps alpha " + i, argb[i] >>> 24, alpha[i] >>> 24);
            Check.equal("and the colour", Pixels.kept(argb[i]) & 0xFFFFFF, alpha[i] & 0xFFFFFF);
            Check.equal("without it every pixel is opaque " + i, Pixels.kept(argb[i]), opaque[i]);
        }
        int[] allOpaque = {0xFF0000FF, 0xFFFF0000};
        int[] read = Pixels.of(Image.createRGBImage(allOpaque, 1, 2, true));
        Check.equal("all alphas 0xFF read back opaque", 0xFF0000F8, read[0]);
        Check.that(!Image.createRGBImage(allOpaque, 1, 2, true).isMutable(), "immutable");
        final int[] three = new int[3];
        Check.equal("an array shorter than w * h", "java.lang.ArrayIndexOutOfBoundsException",
                new Failure() {
                    public void run() {
                        Image.createRGBImage(three, 2, 2, false);
                    }
                }.thrown());
        Check.equal("a null array", "java.lang.NullPointerException", new Failure() {
            public void run() {
                Image.createRGBImage(null, 2, 2, false);
            }
        }.thrown());
        final int[] wide = new int[40000];
        Check.equal("an ARGB image wider than 32767", "java.lang.OutOfMemoryError", new Failure() {
            public void run() {
                Image.createRGBImage(wide, 40000, 1, true);
            }
        }.thrown());
        Check.equal("height 0", "java.lang.IllegalArgumentException", new Failure() {
            public void run() {
                Image.createRGBImage(three, 3, 0, false);
            }
        }.thrown());
    }

    private void regions() {
        int w = 9, h = 8, sx = 2, sy = 3, rw = 5, rh = 4;
        int[] source = pattern(w, h);
        Image image = Image.createRGBImage(source, w, h, false);
        for (int t = 0; t < 8; t++) {
            Image region = Image.createImage(image, sx, sy, rw, rh, t);
            int dw = t >= 4 ? rh : rw, dh = t >= 4 ? rw : rh;
            Check.equal("transform " + t + " width", dw, region.getWidth());
            Check.equal("transform " + t + " height", dh, region.getHeight());
            int[] got = Pixels.of(region);
            int wrong = 0;
            for (int j = 0; j < dh; j++) {
                for (int i = 0; i < dw; i++) {
                    // Where destination pixel (i, j) comes from, by the transform's definition.
                    int u, v;
                    switch (t) {
                        case 0: u = i; v = j; break;
                        case 1: u = i; v = rh - 1 - j; break;
                        case 2: u = rw - 1 - i; v = j; break;
                        case 3: u = rw - 1 - i; v = rh - 1 - j; break;
                        case 4: u = j; v = i; break;
                        case 5: u = j; v = rh - 1 - i; break;
                        case 6: u = rw - 1 - j; v = i; break;
                        default: u = rw - 1 - j; v = rh - 1 - i; break;
                    }
                    if (got[j * dw + i] != source[(sy + v) * w + sx + u]) {
                        wrong++;
                    }
                }
            }
            Check.equal("transform " + t + " pixels from the wrong place", 0, wrong);
        }
        int[] withAlpha = pattern(4, 4);
        withAlpha[5] = 0x40FFFFFF & withAlpha[5];
        withAlpha[6] = 0x00FFFFFF & withAlpha[6];
        int[] cut = Pixels.of(Image.createImage(Image.createRGBImage(withAlpha, 4, 4, true), 1, 1,
                2, 1, 2));
        Check.equal("a region keeps the mask (mirrored)", 0x00, cut[0] >>> 24);
        Check.equal("and partial alphas", 0x40, cut[1] >>> 24);

        final Image small = Image.createImage(4, 4);
        int[][] bad = {{0, 0, 4, 4, 8}, {-1, 0, 2, 2, 0}, {0, 0, 0, 2, 0}, {1, 0, 4, 2, 0},
                       {0, 3, 2, 2, 0}, {0, 0, 2, 2, -1}};
        for (int i = 0; i < bad.length; i++) {
            final int[] b = bad[i];
            Check.equal("region " + i, "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    Image.createImage(small, b[0], b[1], b[2], b[3], b[4]);
                }
            }.thrown());
        }
        Check.equal("region of null", "java.lang.NullPointerException", new Failure() {
            public void run() {
                Image.createImage(null, 0, 0, 1, 1, 0);
            }
        }.thrown());
    }

    private void copies() {
        Image fixed = Image.createRGBImage(pattern(3, 3), 3, 3, false);
        Check.that(Image.createImage(fixed) == fixed, "an immutable image is its own copy");
        Check.that(Image.createImage(fixed, 0, 0, 3, 3, 0) == fixed, "and its own whole region");
        Image mutable = Image.createImage(3, 3);
        Graphics g = mutable.getGraphics();
        g.setColor(0x0000FF);
        g.fillRect(0, 0, 2, 2);
        Image copy = Image.createImage(mutable);
        Image whole = Image.createImage(mutable, 0, 0, 3, 3, 0);
        Check.that(!copy.isMutable() && copy != mutable && whole != mutable, "copies are new");
        g.setColor(0xFF0000);
        g.fillRect(0, 0, 3, 3);
        int[] a = Pixels.of(copy), b = Pixels.of(whole);
        for (int i = 0; i < 9; i++) {
            int want = (i % 3 < 2 && i / 3 < 2) ? 0xFF0000F8 : Pixels.WHITE;
            Check.equal("copy pixel " + i, want, a[i]);
            Check.equal("whole region pixel " + i, want, b[i]);
        }
    }

    private void decoding() throws Throwable {
        int[] argb = pattern(6, 5);
        argb[7] = 0x00000000;
        argb[8] = 0x80F0F0F0;
        byte[] png = PngWriter.write(argb, 6, 5, true);
        byte[] padded = new byte[png.length + 9];
        System.arraycopy(png, 0, padded, 5, png.length);
        Image decoded = Image.createImage(padded, 5, png.length);
        Check.that(!decoded.isMutable(), "decoded images are immutable");
        Check.equal("decoded width", 6, decoded.getWidth());
        Check.equal("decoded height", 5, decoded.getHeight());
        int[] got = Pixels.of(decoded);
        for (int i = 0; i < argb.length; i++) {
            Check.equal("PNG alpha " + i, argb[i] >>> 24, got[i] >>> 24);
            if ((argb[i] >>> 24) != 0) {
                Check.equal("PNG colour " + i, Pixels.kept(argb[i]) & 0xFFFFFF, got[i] & 0xFFFFFF);
            }
        }
        byte[] rgbPng = PngWriter.write(argb, 6, 5, false);
        got = Pixels.of(Image.createImage(rgbPng, 0, rgbPng.length));
        Check.equal("an RGB PNG is opaque", Pixels.kept(argb[7]), got[7]);

        byte[] wbmp = {0, 0, 8, 2, (byte) 0xF0, 0x0F};
        got = Pixels.of(Image.createImage(new ByteArrayInputStream(wbmp)));
        for (int i = 0; i < 16; i++) {
            boolean white = (i < 4) || (i >= 12);
            Check.equal("WBMP from a stream " + i, white ? Pixels.WHITE : Pixels.BLACK, got[i]);
        }

        // available() is only a hint: a stream that lies about it still gives the image,
        // and one that hands out a few bytes a read still gives the whole of it.
        int[] claims = {-5, 0, 1, Integer.MAX_VALUE, 50000000};
        for (int i = 0; i < claims.length; i++) {
            Image lied = Image.createImage(new LyingStream(png, claims[i]));
            Check.equal("PNG with available() " + claims[i], 6, lied.getWidth());
        }

        final byte[] cut = new byte[png.length - 20];
        System.arraycopy(png, 0, cut, 0, cut.length);
        final byte[] junk = {1, 2, 3, 4, 5, 6, 7, 8, 9};
        String[][] cases = {
            {"a cut PNG", "java.lang.IllegalArgumentException", new Failure() {
                public void run() { Image.createImage(cut, 0, cut.length); } }.thrown()},
            {"unknown bytes", "java.lang.IllegalArgumentException", new Failure() {
                public void run() { Image.createImage(junk, 0, junk.length); } }.thrown()},
            {"offset beyond", "java.lang.ArrayIndexOutOfBoundsException", new Failure() {
                public void run() { Image.createImage(junk, 9, 0); } }.thrown()},
            {"length beyond", "java.lang.ArrayIndexOutOfBoundsException", new Failure() {
                public void run() { Image.createImage(junk, 2, 8); } }.thrown()},
            {"negative offset", "java.lang.ArrayIndexOutOfBoundsException", new Failure() {
                public void run() { Image.createImage(junk, -1, 2); } }.thrown()},
            {"null data", "java.lang.NullPointerException", new Failure() {
                public void run() { Image.createImage((byte[]) null, 0, 1); } }.thrown()},
            {"a resource that is not there", "java.io.IOException", new Failure() {
                public void run() throws Throwable { Image.createImage("/none.png"); } }.thrown()},
            {"a device icon", "java.io.IOException", new Failure() {
                public void run() throws Throwable { Image.createImage("icon:phone"); } }.thrown()},
            {"a null name", "java.lang.NullPointerException", new Failure() {
                public void run() throws Throwable { Image.createImage((String) null); } }.thrown()},
            {"an empty stream", "java.lang.IllegalArgumentException", new Failure() {
                public void run() throws Throwable {
                    Image.createImage(new ByteArrayInputStream(new byte[0])); } }.thrown()},
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal(cases[i][0], cases[i][1], cases[i][2]);
        }
    }

    private void getRgbRefusals() {
        final Image image = Image.createImage(4, 3);
        final int[] argb = new int[12];
        // x, y, w, h, offset, scan, what it throws
        Object[][] cases = {
            {new int[] {0, 0, 5, 1, 0, 5}, "java.lang.IllegalArgumentException"},
            {new int[] {2, 2, 2, 2, 0, 4}, "java.lang.IllegalArgumentException"},
            {new int[] {-1, 0, 1, 1, 0, 4}, "java.lang.IllegalArgumentException"},
            {new int[] {0, 0, 4, 1, 0, 3}, "java.lang.IllegalArgumentException"},
            {new int[] {0, 0, 4, 3, 1, 4}, "java.lang.ArrayIndexOutOfBoundsException"},
            {new int[] {0, 0, 3, 2, -2, 10}, "java.lang.ArrayIndexOutOfBoundsException"},
            {new int[] {0, 0, 4, 2, 11, -4}, "java.lang.ArrayIndexOutOfBoundsException"},
            {new int[] {0, 0, 4, 3, 0, 4}, "none"},
            {new int[] {0, 0, 4, 3, 8, -4}, "none"},
        };
        for (int i = 0; i < cases.length; i++) {
            final int[] c = (int[]) cases[i][0];
            Check.equal("getRGB case " + i, cases[i][1], new Failure() {
                public void run() {
                    image.getRGB(argb, c[4], c[5], c[0], c[1], c[2], c[3]);
                }
            }.thrown());
        }
        Check.equal("getRGB into null", "java.lang.NullPointerException", new Failure() {
            public void run() {
                image.getRGB(null, 0, 4, 0, 0, 1, 1);
            }
        }.thrown());
    }

    /** Hands out at most seven bytes a read and answers available() with a fixed figure. */
    private static final class LyingStream extends ByteArrayInputStream {
        private final int claim;

        LyingStream(byte[] data, int claim) {
            super(data);
            this.claim = claim;
        }

        public synchronized int available() {
            return claim;
        }

        public synchronized int read(byte[] b, int off, int len) {
            return super.read(b, off, Math.min(len, 7));
        }
    }
}
