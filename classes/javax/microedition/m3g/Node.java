package javax.microedition.m3g;

/** A node of the scene graph. */
public abstract class Node extends Transformable {
    public static final int NONE = 144;
    public static final int ORIGIN = 145;
    public static final int X_AXIS = 146;
    public static final int Y_AXIS = 147;
    public static final int Z_AXIS = 148;

    Node(int handle) {
        super(handle);
    }

    public native void align(Node reference);

    public native float getAlphaFactor();

    public Node getAlignmentReference(int axis) {
        return (Node) Engine.instantiate(getAlignmentReferenceImpl(axis));
    }

    public native int getAlignmentTarget(int axis);

    public Node getParent() {
        return (Node) Engine.instantiate(getParentImpl());
    }

    public native int getScope();

    public native boolean getTransformTo(Node target, Transform transform);

    public native boolean isPickingEnabled();

    public native boolean isRenderingEnabled();

    public void setAlignment(Node zRef, int zTarget, Node yRef, int yTarget) {
        setAlignmentImpl(zRef, zTarget, yRef, yTarget);
        Engine.addXOT(zRef);
        Engine.addXOT(yRef);
    }

    public native void setAlphaFactor(float alphaFactor);

    public native void setPickingEnable(boolean enable);

    public native void setRenderingEnable(boolean enable);

    public native void setScope(int scope);

    private native int getAlignmentReferenceImpl(int axis);

    private native int getParentImpl();

    private native void setAlignmentImpl(Node zRef, int zTarget, Node yRef, int yTarget);
}
