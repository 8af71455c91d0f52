package javax.microedition.m3g;

/** Maps world time to sequence time, with a weight and an active interval. */
public class AnimationController extends Object3D {
    public AnimationController() {
        super(create());
    }

    AnimationController(int handle) {
        super(handle);
    }

    public native int getActiveIntervalEnd();

    public native int getActiveIntervalStart();

    public native float getPosition(int worldTime);

    public native int getRefWorldTime();

    public native float getSpeed();

    public native float getWeight();

    public native void setActiveInterval(int start, int end);

    public native void setPosition(float sequenceTime, int worldTime);

    public native void setSpeed(float speed, int worldTime);

    public native void setWeight(float weight);

    private static native int create();
}
