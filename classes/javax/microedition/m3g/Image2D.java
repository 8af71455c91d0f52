package javax.microedition.m3g;

import javax.microedition.lcdui.Image;

/** A two-dimensional image for textures, sprites and backgrounds. */
public class Image2D extends Object3D {
    public static final int ALPHA = 96;
    public static final int LUMINANCE = 97;
    public static final int LUMINANCE_ALPHA = 98;
    public static final int RGB = 99;
    public static final int RGBA = 100;

    public Image2D(int format, int width, int height) {
        super(createMutable(format, width, height));
    }

    public Image2D(int format, int width, int height, byte[] image) {
        super(createFromPixels(format, width, height, image));
    }

    public Image2D(int format, int width, int height, byte[] image, byte[] palette) {
        super(createFromPalettedPixels(format, width, height, image, palette));
    }

    public Image2D(int format, Object image) {
        super(createFromImage(format, lcduiImage(image).getWidth(), lcduiImage(image).getHeight()));
        copyImage((Image) image, format);
    }

    Image2D(int handle) {
        super(handle);
    }

    private static Image lcduiImage(Object image) {
        if (image == null) {
            throw new NullPointerException();
        }
        if (!(image instanceof Image)) {
            throw new IllegalArgumentException();
        }
        return (Image) image;
    }

    /** Copies the pixels of an LCDUI image a row or a column at a time (the shorter run). */
    private void copyImage(Image image, int format) {
        int width = image.getWidth();
        int height = image.getHeight();
        boolean mutable = image.isMutable();
        if (width <= height) {
            int[] row = new int[width];
            for (int y = 0; y < height; y++) {
                image.getRGB(row, 0, width, 0, y, width, 1);
                setARGB(row, 0, y, width, 1, mutable);
            }
        } else {
            int[] column = new int[height];
            for (int x = 0; x < width; x++) {
                image.getRGB(column, 0, 1, x, 0, 1, height);
                setARGB(column, x, 0, 1, height, mutable);
            }
        }
    }

    public native int getFormat();

    public native int getHeight();

    public native int getWidth();

    public native boolean isMutable();

    public native void set(int x, int y, int width, int height, byte[] image);

    private static native int createMutable(int format, int width, int height);

    private static native int createFromPixels(int format, int width, int height, byte[] image);

    private static native int createFromPalettedPixels(int format, int width, int height,
            byte[] image, byte[] palette);

    private static native int createFromImage(int format, int width, int height);

    private native void setARGB(int[] argb, int x, int y, int width, int height,
            boolean fromMutable);
}
