package com.vorx.nokia;

import com.nokia.mid.ui.DirectGraphics;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * DirectGraphics over an LCDUI Graphics. The device's pixels are RGB 5-6-5: 16-bit arrays
 * in 444, 565 and 4444 are drawn and read natively, int arrays are only read, and the
 * one-bit byte formats are converted here to and from 4444.
 */
public class NokiaGraphicsImpl implements DirectGraphics {
    private static final String NOT_INT_BASED = "The native pixel format is not int-based format!";

    /** The alpha of the last setARGBColor. */
    private int argbAlpha;
    private Graphics graphics;

    public NokiaGraphicsImpl(Graphics graphics) {
        this.graphics = graphics;
    }

    public void setARGBColor(int argbColor) {
        argbAlpha = argbColor >>> 24;
        graphics.setColor(argbColor);
        setColorAlpha(graphics, argbAlpha);
    }

    public void drawImage(Image img, int x, int y, int anchor, int manipulation) {
        int transform = transformOf(manipulation);
        if ((anchor & (Graphics.TOP | Graphics.VCENTER | Graphics.BOTTOM | Graphics.BASELINE)) == 0) {
            anchor |= Graphics.TOP;
        }
        if ((anchor & (Graphics.LEFT | Graphics.HCENTER | Graphics.RIGHT)) == 0) {
            anchor |= Graphics.LEFT;
        }
        if (img == null) {
            throw new NullPointerException();
        }
        if ((anchor & Graphics.BASELINE) != 0) {
            throw new IllegalArgumentException();
        }
        drawImage(graphics, img, x, y, anchor, transform);
    }

    public void drawTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor) {
        drawTriangle(graphics, x1, y1, x2, y2, x3, y3, argbColor, false);
    }

    public void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int argbColor) {
        drawTriangle(graphics, x1, y1, x2, y2, x3, y3, argbColor, true);
    }

    public void drawPolygon(int[] xPoints, int xOffset, int[] yPoints, int yOffset, int nPoints,
            int argbColor) {
        checkPolygon(xPoints, xOffset, yPoints, yOffset, nPoints);
        drawPolygon(graphics, xPoints, xOffset, yPoints, yOffset, nPoints, argbColor, false);
    }

    public void fillPolygon(int[] xPoints, int xOffset, int[] yPoints, int yOffset, int nPoints,
            int argbColor) {
        checkPolygon(xPoints, xOffset, yPoints, yOffset, nPoints);
        drawPolygon(graphics, xPoints, xOffset, yPoints, yOffset, nPoints, argbColor, true);
    }

    public void drawPixels(int[] pixels, boolean transparency, int offset, int scanlength,
            int x, int y, int width, int height, int manipulation, int format) {
        throw new IllegalArgumentException(NOT_INT_BASED);
    }

    public void drawPixels(byte[] pixels, byte[] transparencyMask, int offset, int scanlength,
            int x, int y, int width, int height, int manipulation, int format) {
        int transform = transformOf(manipulation);
        checkBits(pixels, transparencyMask, offset, scanlength, width, height, format);
        if (width == 0 || height == 0) {
            return;
        }
        short[] argb = new short[width * height];
        for (int j = 0; j < height; j++) {
            for (int i = 0; i < width; i++) {
                int bit = bitIndex(offset, scanlength, i, j, format);
                boolean black = bitSet(pixels, bit, format);
                int value = black ? 0x0000 : 0x0FFF;
                if (transparencyMask != null && bitSet(transparencyMask, bit, format)) {
                    value |= 0xF000;
                }
                argb[j * width + i] = (short) value;
            }
        }
        drawShorts(graphics, argb, transparencyMask != null, 0, width, x, y, width, height,
                transform, TYPE_USHORT_4444_ARGB);
    }

    public void drawPixels(short[] pixels, boolean transparency, int offset, int scanlength,
            int x, int y, int width, int height, int manipulation, int format) {
        if (!isShortFormat(format) || width < 0 || height < 0) {
            throw new IllegalArgumentException();
        }
        int transform = transformOf(manipulation);
        checkShorts(pixels, offset, scanlength, width, height);
        if (width == 0 || height == 0) {
            return;
        }
        drawShorts(graphics, pixels, transparency, offset, scanlength, x, y, width, height,
                transform, format);
    }

    public void getPixels(int[] pixels, int offset, int scanlength, int x, int y, int width,
            int height, int format) {
        if ((format != TYPE_INT_888_RGB && format != TYPE_INT_8888_ARGB)
                || (x | y | width | height) < 0) {
            throw new IllegalArgumentException();
        }
        if (pixels == null) {
            throw new NullPointerException();
        }
        checkRows(pixels.length, offset, scanlength, width, height);
        if (width == 0 || height == 0) {
            return;
        }
        short[] read = new short[width * height];
        getShorts(graphics, read, 0, width, x, y, width, height, TYPE_USHORT_565_RGB);
        int alpha = format == TYPE_INT_8888_ARGB ? 0xFF000000 : 0;
        for (int j = 0; j < height; j++) {
            for (int i = 0; i < width; i++) {
                int p = read[j * width + i];
                pixels[offset + j * scanlength + i] =
                        alpha | (p & 0xF800) << 8 | (p & 0x07E0) << 5 | (p & 0x001F) << 3;
            }
        }
    }

    public void getPixels(byte[] pixels, byte[] transparencyMask, int offset, int scanlength,
            int x, int y, int width, int height, int format) {
        if ((x | y) < 0) {
            throw new IllegalArgumentException();
        }
        checkBits(pixels, transparencyMask, offset, scanlength, width, height, format);
        if (width == 0 || height == 0) {
            return;
        }
        short[] read = new short[width * height];
        getShorts(graphics, read, 0, width, x, y, width, height, TYPE_USHORT_4444_ARGB);
        for (int j = 0; j < height; j++) {
            for (int i = 0; i < width; i++) {
                int bit = bitIndex(offset, scanlength, i, j, format);
                setBit(pixels, bit, format, (read[j * width + i] & 0x0FFF) == 0);
                if (transparencyMask != null) {
                    setBit(transparencyMask, bit, format, (read[j * width + i] & 0xF000) != 0);
                }
            }
        }
    }

    public void getPixels(short[] pixels, int offset, int scanlength, int x, int y, int width,
            int height, int format) {
        if (!isShortFormat(format) || (x | y | width | height) < 0) {
            throw new IllegalArgumentException();
        }
        checkShorts(pixels, offset, scanlength, width, height);
        if (width == 0 || height == 0) {
            return;
        }
        getShorts(graphics, pixels, offset, scanlength, x, y, width, height, format);
    }

    public int getNativePixelFormat() {
        return TYPE_USHORT_565_RGB;
    }

    public int getAlphaComponent() {
        return argbAlpha;
    }

    /** The transform of a manipulation: flips and a counter-clockwise rotation. */
    static int transformOf(int manipulation) {
        if ((manipulation & ~0x7FFF) != 0) {
            throw new IllegalArgumentException();
        }
        int transform;
        switch (manipulation & 0x1FFF) {
            case 0: transform = 0; break;
            case ROTATE_90: transform = 6; break;
            case ROTATE_180: transform = 3; break;
            case ROTATE_270: transform = 5; break;
            default: throw new IllegalArgumentException();
        }
        boolean horizontal = (manipulation & FLIP_HORIZONTAL) != 0;
        boolean vertical = (manipulation & FLIP_VERTICAL) != 0;
        boolean turned = transform == 5 || transform == 6;
        if (horizontal && vertical) {
            transform ^= 3;
        } else if (horizontal) {
            transform ^= turned ? 1 : 2;
        } else if (vertical) {
            transform ^= turned ? 2 : 1;
        }
        return transform;
    }

    private static boolean isShortFormat(int format) {
        return format == TYPE_USHORT_444_RGB || format == TYPE_USHORT_565_RGB
                || format == TYPE_USHORT_4444_ARGB;
    }

    private static void checkPolygon(int[] xs, int xOffset, int[] ys, int yOffset, int n) {
        if (xs == null || ys == null) {
            throw new NullPointerException();
        }
        if (n > 0 && (xOffset < 0 || yOffset < 0 || n > xs.length - xOffset
                || n > ys.length - yOffset)) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    private static void checkShorts(short[] pixels, int offset, int scanlength, int width,
            int height) {
        if (pixels == null) {
            throw new NullPointerException();
        }
        if (offset < 0 || scanlength < 0) {
            throw new ArrayIndexOutOfBoundsException();
        }
        checkRows(pixels.length, offset, scanlength, width, height);
    }

    private static void checkRows(int length, int offset, int scanlength, int width, int height) {
        if (width == 0 || height == 0) {
            return;
        }
        long first = offset, last = (long) offset + (long) scanlength * (height - 1);
        if (first < 0 || last < 0 || first + width > length || last + width > length) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    private static void checkBits(byte[] pixels, byte[] mask, int offset, int scanlength,
            int width, int height, int format) {
        if ((format != TYPE_BYTE_1_GRAY && format != TYPE_BYTE_1_GRAY_VERTICAL)
                || (width | height | scanlength) < 0 || scanlength < width) {
            throw new IllegalArgumentException();
        }
        if (pixels == null) {
            throw new NullPointerException();
        }
        long end = (long) offset + (long) scanlength * height;
        if (offset < 0 || end > 8L * pixels.length || (mask != null && end > 8L * mask.length)) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    /**
     * The bit of pixel i, j. Format 1: rows of scanlength bits from offset, the most
     * significant bit leftmost. Format -1: bands of eight rows, each a run of scanlength
     * bytes left to right, the least significant bit topmost.
     */
    private static int bitIndex(int offset, int scanlength, int i, int j, int format) {
        if (format == TYPE_BYTE_1_GRAY) {
            return offset + j * scanlength + i;
        }
        return offset + 8 * ((j >> 3) * scanlength + i) + (j & 7);
    }

    private static boolean bitSet(byte[] bits, int index, int format) {
        int shift = format == TYPE_BYTE_1_GRAY ? 7 - (index & 7) : index & 7;
        return (bits[index >> 3] >> shift & 1) != 0;
    }

    private static void setBit(byte[] bits, int index, int format, boolean set) {
        int shift = format == TYPE_BYTE_1_GRAY ? 7 - (index & 7) : index & 7;
        if (set) {
            bits[index >> 3] |= (byte) (1 << shift);
        } else {
            bits[index >> 3] &= (byte) ~(1 << shift);
        }
    }

    /** Sets the alpha byte of the Graphics colour word, leaving its pixel as it is. */
    private static native void setColorAlpha(Graphics g, int alpha);

    /** The whole image through the blit with a transform, unless it is the target itself. */
    private static native void drawImage(Graphics g, Image img, int x, int y, int anchor,
            int transform);

    /** Outline (with the Graphics stroke) or fill of a triangle in argb. */
    private static native void drawTriangle(Graphics g, int x1, int y1, int x2, int y2, int x3,
            int y3, int argb, boolean fill);

    /** Outline or fill of a polygon in argb; the arrays are checked. */
    private static native void drawPolygon(Graphics g, int[] xs, int xOffset, int[] ys,
            int yOffset, int n, int argb, boolean fill);

    /** A width x height block of 16-bit pixels, transformed, at x, y. */
    private static native void drawShorts(Graphics g, short[] pixels, boolean transparency,
            int offset, int scanlength, int x, int y, int width, int height, int transform,
            int format);

    /** Reads the target's pixels at x, y in the format; a rectangle outside the target is refused. */
    private static native void getShorts(Graphics g, short[] pixels, int offset, int scanlength,
            int x, int y, int width, int height, int format);
}
