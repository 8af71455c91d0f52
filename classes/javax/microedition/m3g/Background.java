package javax.microedition.m3g;

/** How the viewport is cleared: a colour, an image, or both. */
public class Background extends Object3D {
    public static final int BORDER = 32;
    public static final int REPEAT = 33;

    public Background() {
        super(create());
    }

    Background(int handle) {
        super(handle);
    }

    public native int getColor();

    public native int getCropHeight();

    public native int getCropWidth();

    public native int getCropX();

    public native int getCropY();

    public Image2D getImage() {
        return (Image2D) Engine.instantiate(getImageImpl());
    }

    public native int getImageModeX();

    public native int getImageModeY();

    public native boolean isColorClearEnabled();

    public native boolean isDepthClearEnabled();

    public native void setColor(int ARGB);

    public native void setColorClearEnable(boolean enable);

    public native void setCrop(int cropX, int cropY, int width, int height);

    public native void setDepthClearEnable(boolean enable);

    public void setImage(Image2D image) {
        setImageImpl(image);
        Engine.addXOT(image);
    }

    public native void setImageMode(int modeX, int modeY);

    private static native int create();

    private native int getImageImpl();

    private native void setImageImpl(Image2D image);
}
