package javax.microedition.m3g;

import com.vorx.m3g.ClassIndices;
import com.vorx.util.WeakTable;
import java.lang.ref.WeakReference;
import java.util.Hashtable;

/**
 * The peer registry: one class-side object per engine handle. Objects are held weakly;
 * those the engine still uses while they carry something the engine cannot keep (a user
 * object, or an application subclass) are held strongly in the XOT list until the engine
 * lets go of them.
 */
final class Engine {
    static final int OBJECT3D_FID = 0;
    static final int GRAPHICS3D_FID = 1;
    static final int LOADER_FID = 2;
    static final int RAYINTERSECTION_FID = 3;
    static final int TRANSFORM_FID = 4;

    private static final Hashtable peerTable = new Hashtable(16);
    private static final PeerKey lookup = new PeerKey(0);
    static boolean cleanPeerTable;
    /** Guards XOT and its length; a private lock, as the class object can be found by name. */
    private static final Object XOT_LOCK = new Object();
    static Object3D[] XOT = new Object3D[0];
    static int XOTlength;
    static Object3D[] tmpXOT;

    private Engine() {
    }

    static void addJavaPeer(int handle, Object object) {
        synchronized (peerTable) {
            upkeep();
            peerTable.put(new PeerKey(handle), new WeakReference(object));
        }
    }

    static Object findJavaPeer(int handle) {
        synchronized (peerTable) {
            upkeep();
            lookup.value = handle;
            WeakReference ref = (WeakReference) peerTable.get(lookup);
            return ref == null ? null : ref.get();
        }
    }

    /** Forgets collected objects and lets go of XOT entries the engine no longer uses. */
    private static void upkeep() {
        if (!cleanPeerTable) {
            return;
        }
        cleanPeerTable = false;
        WeakTable.dropCleared(peerTable);
        synchronized (XOT_LOCK) {
            int count = XOTlength;
            for (int i = 0; i < count;) {
                Object3D o = XOT[i];
                if (o != null && o.engineHandle != 0 && getReferenceCount(o.engineHandle) == 1) {
                    XOT[i] = XOT[count - 1];
                    XOT[count - 1] = null;
                    count--;
                } else {
                    i++;
                }
            }
            XOTlength = count;
        }
    }

    /** The object of a handle the engine just returned (which carries a new reference). */
    static Object instantiate(int handle) {
        if (handle == 0) {
            return null;
        }
        try {
            Object found = findJavaPeer(handle);
            if (found != null) {
                releasePeer(handle);
                return found;
            }
            Object created;
            switch (getPeerClass(handle)) {
            case ClassIndices.ANIMATION_CONTROLLER:
                created = new AnimationController(handle);
                break;
            case ClassIndices.ANIMATION_TRACK: created = new AnimationTrack(handle); break;
            case ClassIndices.APPEARANCE: created = new Appearance(handle); break;
            case ClassIndices.BACKGROUND: created = new Background(handle); break;
            case ClassIndices.CAMERA: created = new Camera(handle); break;
            case ClassIndices.COMPOSITING_MODE: created = new CompositingMode(handle); break;
            case ClassIndices.FOG: created = new Fog(handle); break;
            case ClassIndices.GRAPHICS_3D: created = new Graphics3D(handle); break;
            case ClassIndices.GROUP: created = new Group(handle); break;
            case ClassIndices.IMAGE_2D: created = new Image2D(handle); break;
            case ClassIndices.KEYFRAME_SEQUENCE: created = new KeyframeSequence(handle); break;
            case ClassIndices.LIGHT: created = new Light(handle); break;
            case ClassIndices.LOADER: created = new Loader(handle); break;
            case ClassIndices.MATERIAL: created = new Material(handle); break;
            case ClassIndices.MESH: created = new Mesh(handle); break;
            case ClassIndices.MORPHING_MESH: created = new MorphingMesh(handle); break;
            case ClassIndices.POLYGON_MODE: created = new PolygonMode(handle); break;
            case ClassIndices.RAY_INTERSECTION: created = new RayIntersection(handle); break;
            case ClassIndices.SKINNED_MESH: created = new SkinnedMesh(handle); break;
            case ClassIndices.SPRITE_3D: created = new Sprite3D(handle); break;
            case ClassIndices.TEXTURE_2D: created = new Texture2D(handle); break;
            case ClassIndices.TRANSFORM: created = new Transform(handle); break;
            case ClassIndices.TRIANGLE_STRIP_ARRAY: created = new TriangleStripArray(handle); break;
            case ClassIndices.VERTEX_ARRAY: created = new VertexArray(handle); break;
            case ClassIndices.VERTEX_BUFFER: created = new VertexBuffer(handle); break;
            case ClassIndices.WORLD: created = new World(handle); break;
            default: throw new IllegalArgumentException();
            }
            if (created instanceof Object3D) {
                ((Object3D) created).takeUserParameters();
            }
            return created;
        } catch (RuntimeException e) {
            releasePeer(handle);
            throw e;
        } catch (Error e) {
            releasePeer(handle);
            throw e;
        }
    }

    static int[] getHandles(Object[] objects) {
        if (objects == null) {
            return null;
        }
        synchronized (objects) {
            int[] handles = new int[objects.length];
            for (int i = 0; i < objects.length; i++) {
                Object o = objects[i];
                if (o == null) {
                    continue;
                }
                if (!(o instanceof Object3D)) {
                    throw new IllegalArgumentException(o.toString() + "is not instanceof Object3D");
                }
                handles[i] = ((Object3D) o).engineHandle;
            }
            return handles;
        }
    }

    /** Keeps `object` alive while the engine may hand it back. */
    static void addXOT(Object3D object) {
        if (object == null || (!object.ii && object.uo == null)) {
            return;
        }
        // One lock for every change: growth replaces the array.
        synchronized (XOT_LOCK) {
            for (int i = 0; i < XOTlength; i++) {
                if (XOT[i] == object) {
                    return;
                }
            }
            if (XOTlength == XOT.length) {
                tmpXOT = new Object3D[XOT.length == 0 ? 2 : XOT.length * 2];
                System.arraycopy(XOT, 0, tmpXOT, 0, XOTlength);
                XOT = tmpXOT;
                tmpXOT = null;
            }
            XOT[XOTlength++] = object;
        }
    }

    static void addXOTs(Object3D[] objects) {
        if (objects == null) {
            return;
        }
        for (int i = 0; i < objects.length; i++) {
            addXOT(objects[i]);
        }
    }

    /** Number of objects held strongly (for tests through the package). */
    static int strongCount() {
        synchronized (XOT_LOCK) {
            return XOTlength;
        }
    }

    static int peerCount() {
        synchronized (peerTable) {
            return peerTable.size();
        }
    }

    static native void releasePeer(int handle);

    static native int getPeerClass(int handle);

    static native int getReferenceCount(int handle);
}
