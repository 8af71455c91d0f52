package javax.microedition.m3g;

/** A node with child nodes. */
public class Group extends Node {
    public Group() {
        super(create());
    }

    Group(int handle) {
        super(handle);
    }

    public void addChild(Node child) {
        addChildImpl(child);
        Engine.addXOT(child);
    }

    public Node getChild(int index) {
        return (Node) Engine.instantiate(getChildImpl(index));
    }

    public native int getChildCount();

    public boolean pick(int scope, float x, float y, Camera camera, RayIntersection ri) {
        return pickCamera(scope, x, y, camera, ri);
    }

    public boolean pick(int scope, float ox, float oy, float oz, float dx, float dy, float dz,
            RayIntersection ri) {
        return pickRay(scope, ox, oy, oz, dx, dy, dz, ri);
    }

    public native void removeChild(Node child);

    private static native int create();

    private native void addChildImpl(Node child);

    private native int getChildImpl(int index);

    private native boolean pickCamera(int scope, float x, float y, Camera camera,
            RayIntersection ri);

    private native boolean pickRay(int scope, float ox, float oy, float oz, float dx, float dy,
            float dz, RayIntersection ri);
}
