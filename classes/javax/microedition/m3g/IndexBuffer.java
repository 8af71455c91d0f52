package javax.microedition.m3g;

/** The vertex indices of a submesh. */
public abstract class IndexBuffer extends Object3D {
    IndexBuffer(int handle) {
        super(handle);
    }

    public int getIndexCount() {
        return getIndexCountImpl();
    }

    public void getIndices(int[] indices) {
        if (indices == null) {
            throw new NullPointerException();
        }
        if (indices.length < getIndexCountImpl()) {
            throw new IllegalArgumentException();
        }
        getIndicesImpl(indices);
    }

    private native int getIndexCountImpl();

    private native void getIndicesImpl(int[] indices);
}
