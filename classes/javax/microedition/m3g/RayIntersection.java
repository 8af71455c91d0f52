package javax.microedition.m3g;

/** What a pick ray hit. */
public class RayIntersection {
    int engineHandle;
    private EnginePeer peer;

    public RayIntersection() {
        this(create());
    }

    RayIntersection(int handle) {
        engineHandle = handle;
        peer = new EnginePeer(handle);
        Engine.addJavaPeer(handle, this);
    }

    public native float getDistance();

    public Node getIntersected() {
        return (Node) Engine.instantiate(getIntersectedImpl());
    }

    public native float getNormalX();

    public native float getNormalY();

    public native float getNormalZ();

    public void getRay(float[] ray) {
        if (ray == null) {
            throw new NullPointerException();
        }
        if (ray.length < 6) {
            throw new IllegalArgumentException();
        }
        getRayImpl(ray);
    }

    public native int getSubmeshIndex();

    public native float getTextureS(int index);

    public native float getTextureT(int index);

    private static native int create();

    private native int getIntersectedImpl();

    private native void getRayImpl(float[] ray);
}
