package lcdui;

import javax.microedition.lcdui.Image;

/** Reading images back and the colours the 5-6-5 targets keep. */
final class Pixels {
    static final int WHITE = 0xFFF8FCF8;
    static final int BLACK = 0xFF000000;

    private Pixels() {
    }

    /** All pixels of the image, row after row, as getRGB gives them. */
    static int[] of(Image image) {
        int[] argb = new int[image.getWidth() * image.getHeight()];
        image.getRGB(argb, 0, image.getWidth(), 0, 0, image.getWidth(), image.getHeight());
        return argb;
    }

    /** The colour as the target stores and reads it back: opaque, low bits of each channel 0. */
    static int kept(int rgb) {
        return 0xFF000000 | (rgb & 0xF8FCF8);
    }

    static String hex(int value) {
        return harness.Check.hex(value & 0xFFFFFFFFL, 8);
    }
}
