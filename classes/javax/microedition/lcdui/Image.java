package javax.microedition.lcdui;

import java.io.IOException;
import java.io.InputStream;

/**
 * An image: an RGB 5-6-5 surface in native memory, described by the record that
 * surfaceData holds. Immutable images (ImmutableImage) may carry an alpha mask; mutable
 * ones (ImageImpl) are drawn into through their Graphics. The surface is given back when
 * the collector finds the image unreachable (each of the two kinds is a NativeResource whose
 * release frees it; Image itself keeps the published members only).
 *
 * The natives read the fields in their declared order (width, height, surfaceData).
 */
public class Image {
    int width;
    int height;
    /** Holds the surface record; null until the surface is made. */
    byte[] surfaceData;

    Image() {
    }

    public Graphics getGraphics() {
        throw new IllegalStateException();
    }

    public int getWidth() {
        return width;
    }

    public int getHeight() {
        return height;
    }

    public boolean isMutable() {
        return false;
    }

    public native void getRGB(int[] rgbData, int offset, int scanlength, int x, int y,
            int width, int height);

    /** Frees the surface and gives its bytes back to the image budget; once only. */
    native void freeSurface();

    public static Image createImage(int width, int height) {
        return createBlank(width, height, false);
    }

    /**
     * A mutable image that is the platform's picture of a screen (a canvas's off-screen
     * picture, a game canvas's buffer): not counted in the suite's image budget, so a screen
     * of any size the platform allows can be drawn.
     */
    static Image createScreenImage(int width, int height) {
        return createBlank(width, height, true);
    }

    private static Image createBlank(int width, int height, boolean screen) {
        if (width < 1 || height < 1) {
            throw new IllegalArgumentException();
        }
        ImageImpl image = new ImageImpl();
        image.width = width;
        image.height = height;
        image.createBlank(width, height, screen);
        return image;
    }

    public static Image createImage(Image source) {
        if (!source.isMutable()) {
            return source;
        }
        ImmutableImage image = new ImmutableImage();
        image.width = source.width;
        image.height = source.height;
        image.copyOf(source);
        return image;
    }

    public static Image createImage(Image image, int x, int y, int width, int height,
            int transform) {
        if (image == null) {
            throw new NullPointerException();
        }
        if (transform < 0 || transform > 7 || x < 0 || y < 0 || width <= 0 || height <= 0
                || width > image.width - x || height > image.height - y) {
            throw new IllegalArgumentException();
        }
        if (!image.isMutable() && x == 0 && y == 0 && width == image.width
                && height == image.height && transform == 0) {
            return image;
        }
        ImmutableImage region = new ImmutableImage();
        boolean swapped = transform >= 4;
        region.width = swapped ? height : width;
        region.height = swapped ? width : height;
        region.copyRegion(image, x, y, width, height, transform);
        return region;
    }

    public static Image createImage(byte[] imageData, int imageOffset, int imageLength) {
        if (imageOffset < 0 || imageOffset >= imageData.length || imageLength < 0
                || imageLength > imageData.length - imageOffset) {
            throw new ArrayIndexOutOfBoundsException();
        }
        ImmutableImage image = new ImmutableImage();
        image.decode(imageData, imageOffset, imageLength);
        return image;
    }

    public static Image createImage(String name) throws IOException {
        if (name.startsWith("icon:")) {
            // Native device icons are not provided.
            throw new IOException(name);
        }
        InputStream in = Image.class.getResourceAsStream(name);
        if (in == null) {
            throw new IOException(name);
        }
        try {
            return decodeStream(in);
        } finally {
            in.close();
        }
    }

    public static Image createImage(InputStream stream) throws IOException {
        if (stream == null) {
            throw new NullPointerException();
        }
        return decodeStream(stream);
    }

    public static Image createRGBImage(int[] rgb, int width, int height, boolean processAlpha) {
        if (width < 1 || height < 1) {
            throw new IllegalArgumentException();
        }
        if ((long) width * height > rgb.length) {
            throw new ArrayIndexOutOfBoundsException();
        }
        ImmutableImage image = new ImmutableImage();
        image.width = width;
        image.height = height;
        image.setArgb(rgb, width, height, processAlpha);
        return image;
    }

    /**
     * Reads the stream to its end and decodes what it gave. available() only sizes the first
     * buffer, within reason: streams answer anything from negative figures to
     * Integer.MAX_VALUE. The buffer doubles as it fills.
     */
    private static Image decodeStream(InputStream in) throws IOException {
        int hint = in.available();
        byte[] data = new byte[hint > 0 && hint < 65536 ? hint + 1 : 4096];
        int count = 0;
        for (;;) {
            if (count == data.length) {
                byte[] larger = new byte[data.length * 2];
                System.arraycopy(data, 0, larger, 0, count);
                data = larger;
            }
            int read = in.read(data, count, data.length - count);
            if (read < 0) {
                break;
            }
            count += read;
        }
        if (count == 0) {
            throw new IllegalArgumentException();
        }
        return createImage(data, 0, count);
    }
}
