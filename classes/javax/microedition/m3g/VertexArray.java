package javax.microedition.m3g;

/** Per-vertex values of 2 to 4 byte or short components. */
public class VertexArray extends Object3D {
    public VertexArray(int numVertices, int numComponents, int componentSize) {
        super(create(numVertices, numComponents, componentSize));
    }

    VertexArray(int handle) {
        super(handle);
    }

    public void get(int firstVertex, int numVertices, byte[] values) {
        getBytes(firstVertex, numVertices, values);
    }

    public void get(int firstVertex, int numVertices, short[] values) {
        getShorts(firstVertex, numVertices, values);
    }

    public native int getComponentCount();

    public native int getComponentType();

    public native int getVertexCount();

    public void set(int firstVertex, int numVertices, byte[] values) {
        setBytes(firstVertex, numVertices, values);
    }

    public void set(int firstVertex, int numVertices, short[] values) {
        setShorts(firstVertex, numVertices, values);
    }

    private static native int create(int numVertices, int numComponents, int componentSize);

    private native void getBytes(int firstVertex, int numVertices, byte[] values);

    private native void getShorts(int firstVertex, int numVertices, short[] values);

    private native void setBytes(int firstVertex, int numVertices, byte[] values);

    private native void setShorts(int firstVertex, int numVertices, short[] values);
}
