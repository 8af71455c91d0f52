package javax.microedition.lcdui;

import com.vorx.vm.NativeResource;

/**
 * An image whose pixels never change once made: decoded, copied, cut from another image or
 * built from ARGB values. Its alpha mask, when it has one, holds a byte per pixel (0
 * transparent, 255 opaque).
 *
 * The natives below make the surface and fill width and height where they find them.
 */
final class ImmutableImage extends Image implements NativeResource {
    byte[] alphaMask;

    ImmutableImage() {
    }

    /** Decodes PNG, GIF, WBMP or JPEG bytes; sets width and height. */
    native void decode(byte[] data, int offset, int length);

    /** Copies the pixels and transparency of a mutable image of the same size. */
    native void copyOf(Image source);

    /** Fills the surface from a transformed region of the source (already checked). */
    native void copyRegion(Image source, int x, int y, int width, int height, int transform);

    /** Converts width * height ARGB values; with processAlpha the alphas make the mask. */
    native void setArgb(int[] argb, int width, int height, boolean processAlpha);

    /** Called by the collector once the image is unreachable. */
    public void release() {
        freeSurface();
    }
}
