package javax.microedition.lcdui;

/** A mutable image: white when made, drawn into through its Graphics. */
final class ImageImpl extends Image {
    ImageImpl() {
    }

    public Graphics getGraphics() {
        return new GraphicsImpl(this);
    }

    public boolean isMutable() {
        return true;
    }

    /** Makes the white surface of width x height. */
    native void createBlank(int width, int height);
}
