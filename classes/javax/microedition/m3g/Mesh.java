package javax.microedition.m3g;

/** A node of vertices drawn as submeshes, each with its own appearance. */
public class Mesh extends Node {
    public Mesh(VertexBuffer vertices, IndexBuffer[] submeshes, Appearance[] appearances) {
        super(createMulti(vertices, Engine.getHandles(submeshes), Engine.getHandles(appearances)));
        Engine.addXOT(vertices);
        Engine.addXOTs(submeshes);
        Engine.addXOTs(appearances);
    }

    public Mesh(VertexBuffer vertices, IndexBuffer submesh, Appearance appearance) {
        super(create(vertices, submesh, appearance));
        Engine.addXOT(vertices);
        Engine.addXOT(submesh);
        Engine.addXOT(appearance);
    }

    Mesh(int handle) {
        super(handle);
    }

    public Appearance getAppearance(int index) {
        return (Appearance) Engine.instantiate(getAppearanceImpl(index));
    }

    public IndexBuffer getIndexBuffer(int index) {
        return (IndexBuffer) Engine.instantiate(getIndexBufferImpl(index));
    }

    public native int getSubmeshCount();

    public VertexBuffer getVertexBuffer() {
        return (VertexBuffer) Engine.instantiate(getVertexBufferImpl());
    }

    public void setAppearance(int index, Appearance appearance) {
        setAppearanceImpl(index, appearance);
        Engine.addXOT(appearance);
    }

    private static native int createMulti(VertexBuffer vertices, int[] submeshes, int[] appearances);

    private static native int create(VertexBuffer vertices, IndexBuffer submesh, Appearance appearance);

    private native int getAppearanceImpl(int index);

    private native int getIndexBufferImpl(int index);

    private native int getVertexBufferImpl();

    private native void setAppearanceImpl(int index, Appearance appearance);
}
