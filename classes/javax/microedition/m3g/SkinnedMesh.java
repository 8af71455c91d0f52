package javax.microedition.m3g;

/** A mesh whose vertices follow the bones of a skeleton. */
public class SkinnedMesh extends Mesh {
    public SkinnedMesh(VertexBuffer vertices, IndexBuffer[] submeshes, Appearance[] appearances,
            Group skeleton) {
        super(createMulti(vertices, Engine.getHandles(submeshes), Engine.getHandles(appearances),
                skeleton));
        Engine.addXOT(vertices);
        Engine.addXOTs(submeshes);
        Engine.addXOTs(appearances);
        Engine.addXOT(skeleton);
    }

    public SkinnedMesh(VertexBuffer vertices, IndexBuffer submesh, Appearance appearance,
            Group skeleton) {
        super(create(vertices, submesh, appearance, skeleton));
        Engine.addXOT(vertices);
        Engine.addXOT(submesh);
        Engine.addXOT(appearance);
        Engine.addXOT(skeleton);
    }

    SkinnedMesh(int handle) {
        super(handle);
    }

    public void addTransform(Node bone, int weight, int firstVertex, int numVertices) {
        addTransformImpl(bone, weight, firstVertex, numVertices);
        Engine.addXOT(bone);
    }

    public native void getBoneTransform(Node bone, Transform transform);

    public native int getBoneVertices(Node bone, int[] indices, float[] weights);

    public Group getSkeleton() {
        return (Group) Engine.instantiate(getSkeletonImpl());
    }

    private static native int createMulti(VertexBuffer vertices, int[] submeshes,
            int[] appearances, Group skeleton);

    private static native int create(VertexBuffer vertices, IndexBuffer submesh,
            Appearance appearance, Group skeleton);

    private native void addTransformImpl(Node bone, int weight, int firstVertex, int numVertices);

    private native int getSkeletonImpl();
}
