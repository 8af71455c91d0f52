package javax.microedition.m3g;

/** Triangle strips, their indices implicit or given. */
public class TriangleStripArray extends IndexBuffer {
    public TriangleStripArray(int[] indices, int[] stripLengths) {
        super(createExplicit(indices, stripLengths));
    }

    public TriangleStripArray(int firstIndex, int[] stripLengths) {
        super(createImplicit(firstIndex, stripLengths));
    }

    TriangleStripArray(int handle) {
        super(handle);
    }

    private static native int createExplicit(int[] indices, int[] stripLengths);

    private static native int createImplicit(int firstIndex, int[] stripLengths);
}
