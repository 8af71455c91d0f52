package javax.microedition.m3g;

import java.util.Hashtable;

/** The base of every scene-graph object: one engine object, a user ID and user object. */
public abstract class Object3D {
    int engineHandle;
    Object uo;
    boolean ii;
    private EnginePeer peer;

    Object3D(int handle) {
        initPeer(handle);
        Engine.addJavaPeer(handle, this);
        ii = !getClass().getName().startsWith("javax.microedition.m3g.");
    }

    final void initPeer(int handle) {
        engineHandle = handle;
        peer = new EnginePeer(handle);
        uo = null;
        ii = false;
    }

    /** Moves the user parameters a loaded object carries into a Hashtable user object. */
    final void takeUserParameters() {
        Hashtable table = null;
        for (int i = 0;; i++) {
            int length = getUserParameterValue(i, null);
            if (length < 0) {
                break;
            }
            if (table == null) {
                table = new Hashtable();
            }
            byte[] value = new byte[length];
            getUserParameterValue(i, value);
            table.put(new Integer(getUserParameterID(i)), value);
        }
        if (table != null) {
            removeUserParameters();
            setUserObject(table);
        }
    }

    public void addAnimationTrack(AnimationTrack animationTrack) {
        addAnimationTrackImpl(animationTrack);
        Engine.addXOT(animationTrack);
    }

    public native int animate(int time);

    public Object3D duplicate() {
        Object3D copy = (Object3D) Engine.instantiate(duplicateImpl());
        copyUserObjects(this, copy);
        return copy;
    }

    private static void copyUserObjects(Object3D from, Object3D to) {
        to.setUserObject(from.uo);
        if (from instanceof Group) {
            Group source = (Group) from;
            Group target = (Group) to;
            int n = source.getChildCount();
            for (int i = 0; i < n; i++) {
                copyUserObjects(source.getChild(i), target.getChild(i));
            }
        } else if (from instanceof SkinnedMesh) {
            copyUserObjects(((SkinnedMesh) from).getSkeleton(), ((SkinnedMesh) to).getSkeleton());
        }
    }

    public Object3D find(int userID) {
        return (Object3D) Engine.instantiate(findImpl(userID));
    }

    public AnimationTrack getAnimationTrack(int index) {
        return (AnimationTrack) Engine.instantiate(getAnimationTrackImpl(index));
    }

    public native int getAnimationTrackCount();

    public int getReferences(Object3D[] references) {
        int n = getReferencesImpl(null);
        if (references == null) {
            return n;
        }
        if (references.length < n) {
            throw new IllegalArgumentException();
        }
        int[] handles = new int[references.length];
        int count = Math.min(getReferencesImpl(handles), references.length);
        for (int i = 0; i < count; i++) {
            references[i] = (Object3D) Engine.instantiate(handles[i]);
        }
        return count;
    }

    public native int getUserID();

    public Object getUserObject() {
        return uo;
    }

    public native void removeAnimationTrack(AnimationTrack animationTrack);

    public native void setUserID(int userID);

    public void setUserObject(Object userObject) {
        uo = userObject;
        if (userObject != null) {
            Engine.addXOT(this);
        }
    }

    private native void addAnimationTrackImpl(AnimationTrack track);

    private native int duplicateImpl();

    private native int findImpl(int userID);

    private native int getAnimationTrackImpl(int index);

    /** With null: the number of references; else fills handles (each a new reference). */
    private native int getReferencesImpl(int[] handles);

    private native int getUserParameterID(int index);

    /** The length of parameter `index` (-1 past the last); fills `value` when not null. */
    private native int getUserParameterValue(int index, byte[] value);

    private native void removeUserParameters();
}
