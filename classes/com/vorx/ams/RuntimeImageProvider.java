package com.vorx.ams;

import javax.microedition.lcdui.Image;

/**
 * The pictures that come with the runtime (its "pictures" folder beside the executable),
 * asked after the base directory's, so that a device's own pictures take their place.
 */
final class RuntimeImageProvider extends ImageProvider {
    public Image getImage(String name) {
        int width = decodedWidth(name);
        if (width > 0) {
            int[] argb = decodedArgb(name);
            return Image.createRGBImage(argb, width, argb.length / width, true);
        }
        byte[] bytes = picture(name);
        if (bytes == null) {
            return null;
        }
        try {
            return Image.createImage(bytes, 0, bytes.length);
        } catch (IllegalArgumentException e) {
            return null;
        }
    }

    /** The bytes of the runtime's picture of that name, or null. */
    private static native byte[] picture(String name);

    /**
     * The width of the runtime's picture of that name decoded when the runtime was built (the
     * start splash's, shown before a MIDlet's first frame), or 0. Its pixels make the same
     * image as its PNG file.
     */
    private static native int decodedWidth(String name);

    /** That decoded picture's ARGB values, row by row, or null. */
    private static native int[] decodedArgb(String name);
}
