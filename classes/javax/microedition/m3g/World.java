package javax.microedition.m3g;

/** The root of a scene: a group with an active camera and a background. */
public class World extends Group {
    public World() {
        super(create());
    }

    World(int handle) {
        super(handle);
    }

    public Camera getActiveCamera() {
        return (Camera) Engine.instantiate(getActiveCameraImpl());
    }

    public Background getBackground() {
        return (Background) Engine.instantiate(getBackgroundImpl());
    }

    public void setActiveCamera(Camera camera) {
        setActiveCameraImpl(camera);
        Engine.addXOT(camera);
    }

    public void setBackground(Background background) {
        setBackgroundImpl(background);
        Engine.addXOT(background);
    }

    private static native int create();

    private native int getActiveCameraImpl();

    private native int getBackgroundImpl();

    private native void setActiveCameraImpl(Camera camera);

    private native void setBackgroundImpl(Background background);
}
