package javax.microedition.m3g;

/** The vertex arrays of a mesh: positions, normals, colours and texture coordinates. */
public class VertexBuffer extends Object3D {
    public VertexBuffer() {
        super(create());
    }

    VertexBuffer(int handle) {
        super(handle);
    }

    public VertexArray getColors() {
        return (VertexArray) Engine.instantiate(getColorsImpl());
    }

    public native int getDefaultColor();

    public VertexArray getNormals() {
        return (VertexArray) Engine.instantiate(getNormalsImpl());
    }

    public VertexArray getPositions(float[] scaleBias) {
        if (scaleBias != null && scaleBias.length < 4) {
            throw new IllegalArgumentException();
        }
        return (VertexArray) Engine.instantiate(getPositionsImpl(scaleBias));
    }

    public VertexArray getTexCoords(int index, float[] scaleBias) {
        return (VertexArray) Engine.instantiate(getTexCoordsImpl(index, scaleBias));
    }

    public native int getVertexCount();

    public void setColors(VertexArray colors) {
        setColorsImpl(colors);
        Engine.addXOT(colors);
    }

    public native void setDefaultColor(int ARGB);

    public void setNormals(VertexArray normals) {
        setNormalsImpl(normals);
        Engine.addXOT(normals);
    }

    public void setPositions(VertexArray positions, float scale, float[] bias) {
        setPositionsImpl(positions, scale, bias);
        Engine.addXOT(positions);
    }

    public void setTexCoords(int index, VertexArray texCoords, float scale, float[] bias) {
        setTexCoordsImpl(index, texCoords, scale, bias);
        Engine.addXOT(texCoords);
    }

    private static native int create();

    private native int getColorsImpl();

    private native int getNormalsImpl();

    private native int getPositionsImpl(float[] scaleBias);

    private native int getTexCoordsImpl(int index, float[] scaleBias);

    private native void setColorsImpl(VertexArray colors);

    private native void setNormalsImpl(VertexArray normals);

    private native void setPositionsImpl(VertexArray positions, float scale, float[] bias);

    private native void setTexCoordsImpl(int index, VertexArray texCoords, float scale, float[] bias);
}
