package javax.microedition.m3g;

/** A screen-aligned image placed in the scene. */
public class Sprite3D extends Node {
    public Sprite3D(boolean scaled, Image2D image, Appearance appearance) {
        super(create(scaled, image, appearance));
        Engine.addXOT(image);
        Engine.addXOT(appearance);
    }

    Sprite3D(int handle) {
        super(handle);
    }

    public Appearance getAppearance() {
        return (Appearance) Engine.instantiate(getAppearanceImpl());
    }

    public native int getCropHeight();

    public native int getCropWidth();

    public native int getCropX();

    public native int getCropY();

    public Image2D getImage() {
        return (Image2D) Engine.instantiate(getImageImpl());
    }

    public native boolean isScaled();

    public void setAppearance(Appearance appearance) {
        setAppearanceImpl(appearance);
        Engine.addXOT(appearance);
    }

    public native void setCrop(int cropX, int cropY, int width, int height);

    public void setImage(Image2D image) {
        setImageImpl(image);
        Engine.addXOT(image);
    }

    private static native int create(boolean scaled, Image2D image, Appearance appearance);

    private native int getAppearanceImpl();

    private native int getImageImpl();

    private native void setAppearanceImpl(Appearance appearance);

    private native void setImageImpl(Image2D image);
}
