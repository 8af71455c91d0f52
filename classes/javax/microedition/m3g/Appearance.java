package javax.microedition.m3g;

/** The rendering attributes of a submesh or sprite. */
public class Appearance extends Object3D {
    public Appearance() {
        super(create());
    }

    Appearance(int handle) {
        super(handle);
    }

    public CompositingMode getCompositingMode() {
        return (CompositingMode) Engine.instantiate(getCompositingModeImpl());
    }

    public Fog getFog() {
        return (Fog) Engine.instantiate(getFogImpl());
    }

    public native int getLayer();

    public Material getMaterial() {
        return (Material) Engine.instantiate(getMaterialImpl());
    }

    public PolygonMode getPolygonMode() {
        return (PolygonMode) Engine.instantiate(getPolygonModeImpl());
    }

    public Texture2D getTexture(int index) {
        return (Texture2D) Engine.instantiate(getTextureImpl(index));
    }

    public void setCompositingMode(CompositingMode compositingMode) {
        setCompositingModeImpl(compositingMode);
        Engine.addXOT(compositingMode);
    }

    public void setFog(Fog fog) {
        setFogImpl(fog);
        Engine.addXOT(fog);
    }

    public native void setLayer(int layer);

    public void setMaterial(Material material) {
        setMaterialImpl(material);
        Engine.addXOT(material);
    }

    public void setPolygonMode(PolygonMode polygonMode) {
        setPolygonModeImpl(polygonMode);
        Engine.addXOT(polygonMode);
    }

    public void setTexture(int index, Texture2D texture) {
        setTextureImpl(index, texture);
        Engine.addXOT(texture);
    }

    private static native int create();

    private native int getCompositingModeImpl();

    private native int getFogImpl();

    private native int getMaterialImpl();

    private native int getPolygonModeImpl();

    private native int getTextureImpl(int index);

    private native void setCompositingModeImpl(CompositingMode compositingMode);

    private native void setFogImpl(Fog fog);

    private native void setMaterialImpl(Material material);

    private native void setPolygonModeImpl(PolygonMode polygonMode);

    private native void setTextureImpl(int index, Texture2D texture);
}
