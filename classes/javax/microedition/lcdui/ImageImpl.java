package javax.microedition.lcdui;

import com.vorx.vm.NativeResource;

/** A mutable image: white when made, drawn into through its Graphics. */
final class ImageImpl extends Image implements NativeResource {
    ImageImpl() {
    }

    public Graphics getGraphics() {
        return new GraphicsImpl(this);
    }

    public boolean isMutable() {
        return true;
    }

    /**
     * Makes the white surface of width x height; a screen's picture (screen true) is not
     * counted in the image budget.
     */
    native void createBlank(int width, int height, boolean screen);

    /** Called by the collector once the image is unreachable. */
    public void release() {
        freeSurface();
    }
}
