package javax.microedition.m3g;

/** A mesh blended from a base vertex buffer and weighted morph targets. */
public class MorphingMesh extends Mesh {
    public MorphingMesh(VertexBuffer base, VertexBuffer[] targets, IndexBuffer[] submeshes,
            Appearance[] appearances) {
        super(createMulti(base, Engine.getHandles(targets), Engine.getHandles(submeshes),
                Engine.getHandles(appearances)));
        Engine.addXOT(base);
        Engine.addXOTs(targets);
        Engine.addXOTs(submeshes);
        Engine.addXOTs(appearances);
    }

    public MorphingMesh(VertexBuffer base, VertexBuffer[] targets, IndexBuffer submesh,
            Appearance appearance) {
        super(create(base, Engine.getHandles(targets), submesh, appearance));
        Engine.addXOT(base);
        Engine.addXOTs(targets);
        Engine.addXOT(submesh);
        Engine.addXOT(appearance);
    }

    MorphingMesh(int handle) {
        super(handle);
    }

    public VertexBuffer getMorphTarget(int index) {
        return (VertexBuffer) Engine.instantiate(getMorphTargetImpl(index));
    }

    public native int getMorphTargetCount();

    public native void getWeights(float[] weights);

    public native void setWeights(float[] weights);

    private static native int createMulti(VertexBuffer base, int[] targets, int[] submeshes,
            int[] appearances);

    private static native int create(VertexBuffer base, int[] targets, IndexBuffer submesh,
            Appearance appearance);

    private native int getMorphTargetImpl(int index);
}
