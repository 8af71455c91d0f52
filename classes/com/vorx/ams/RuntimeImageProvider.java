package com.vorx.ams;

import javax.microedition.lcdui.Image;

/**
 * The pictures that come with the runtime (its "pictures" folder beside the executable),
 * asked after the base directory's, so that a device's own pictures take their place.
 */
final class RuntimeImageProvider extends ImageProvider {
    public Image getImage(String name) {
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
}
