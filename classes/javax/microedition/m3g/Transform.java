package javax.microedition.m3g;

/** A 4x4 matrix. */
public class Transform {
    int engineHandle;
    private EnginePeer peer;

    public Transform() {
        this(create());
    }

    public Transform(Transform transform) {
        this(createCopy(transform));
    }

    Transform(int handle) {
        engineHandle = handle;
        peer = new EnginePeer(handle);
        Engine.addJavaPeer(handle, this);
    }

    public native void get(float[] matrix);

    public native void invert();

    public native void postMultiply(Transform transform);

    public void postRotate(float angle, float ax, float ay, float az) {
        postRotateImpl(angle, ax, ay, az);
    }

    public void postRotateQuat(float qx, float qy, float qz, float qw) {
        postRotateQuatImpl(qx, qy, qz, qw);
    }

    public native void postScale(float sx, float sy, float sz);

    public native void postTranslate(float tx, float ty, float tz);

    public void set(float[] matrix) {
        setMatrix(matrix);
    }

    public void set(Transform transform) {
        setTransform(transform);
    }

    public native void setIdentity();

    public void transform(float[] vectors) {
        transformArray(vectors);
    }

    public void transform(VertexArray in, float[] out, boolean W) {
        transformImpl(in, out, W);
    }

    public native void transpose();

    private static native int create();

    private static native int createCopy(Transform transform);

    private native void postRotateImpl(float angle, float ax, float ay, float az);

    private native void postRotateQuatImpl(float qx, float qy, float qz, float qw);

    private native void setMatrix(float[] matrix);

    private native void setTransform(Transform transform);

    private native void transformArray(float[] vectors);

    private native void transformImpl(VertexArray in, float[] out, boolean w);
}
