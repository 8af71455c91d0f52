package javax.microedition.m3g;

/** An object with a translation, orientation, scale and general matrix. */
public abstract class Transformable extends Object3D {
    Transformable(int handle) {
        super(handle);
    }

    public native void getCompositeTransform(Transform transform);

    public void getOrientation(float[] angleAxis) {
        checkVector(angleAxis, 4);
        getOrientationImpl(angleAxis);
    }

    public void getScale(float[] xyz) {
        checkVector(xyz, 3);
        getScaleImpl(xyz);
    }

    public native void getTransform(Transform transform);

    public void getTranslation(float[] xyz) {
        checkVector(xyz, 3);
        getTranslationImpl(xyz);
    }

    public native void postRotate(float angle, float ax, float ay, float az);

    public native void preRotate(float angle, float ax, float ay, float az);

    public native void scale(float sx, float sy, float sz);

    public native void setOrientation(float angle, float ax, float ay, float az);

    public native void setScale(float sx, float sy, float sz);

    public native void setTransform(Transform transform);

    public native void setTranslation(float tx, float ty, float tz);

    public native void translate(float tx, float ty, float tz);

    private static void checkVector(float[] values, int length) {
        if (values == null) {
            throw new NullPointerException("");
        }
        if (values.length < length) {
            throw new IllegalArgumentException("");
        }
    }

    private native void getOrientationImpl(float[] angleAxis);

    private native void getScaleImpl(float[] xyz);

    private native void getTranslationImpl(float[] xyz);
}
