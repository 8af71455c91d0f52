package javax.microedition.m3g;

import java.util.Hashtable;
import javax.microedition.lcdui.Graphics;

/** The render context: a bound target, its viewport, the camera and lights. */
public class Graphics3D {
    public static final int ANTIALIAS = 2;
    public static final int DITHER = 4;
    public static final int TRUE_COLOR = 8;
    public static final int OVERWRITE = 16;

    static final int SUPPORTANTIALIASING = 0;
    static final int SUPPORTTRUECOLOR = 1;
    static final int SUPPORTDITHERING = 2;
    static final int SUPPORTMIPMAP = 3;
    static final int SUPPORTPERSPECTIVECORRECTION = 4;
    static final int SUPPORTLOCALCAMERALIGHTING = 5;
    static final int MAXLIGHTS = 6;
    static final int MAXVIEWPORTDIMENSION = 7;
    static final int MAXTEXTUREDIMENSION = 8;
    static final int MAXSPRITECROPDIMENSION = 9;
    static final int NUMTEXTUREUNITS = 10;
    static final int MAXTRANSFORMSPERVERTEX = 11;
    static final int MAXVIEWPORTWIDTH = 12;
    static final int MAXVIEWPORTHEIGHT = 13;

    /** One properties query at a time; a private lock, as a suite can hold the class's own. */
    private static final Object PROPERTIES_LOCK = new Object();
    private static final String[] BOOLEAN_KEYS = {"supportAntialiasing", "supportTrueColor",
        "supportDithering", "supportMipmapping", "supportPerspectiveCorrection",
        "supportLocalCameraLighting"};
    private static final String[] INTEGER_KEYS = {"maxLights", "maxViewportDimension",
        "maxTextureDimension", "maxSpriteCropDimension", "numTextureUnits",
        "maxTransformsPerVertex"};
    /** The key under which getProperties reports the engine's version. */
    private static final String VERSION_KEY = "7b1f3c2e-5a4d-4e8b-9c6f-0d2a1b3c4e5f";

    private static Graphics3D instance;
    private static final int maxViewportWidth = getPropertyValue(MAXVIEWPORTWIDTH);
    private static final int maxViewportHeight = getPropertyValue(MAXVIEWPORTHEIGHT);

    int engineHandle;
    private EnginePeer peer;
    private Object boundTarget;
    private boolean isGraphics;
    private int clipX;
    private int clipY;
    private int clipWidth;
    private int clipHeight;
    private int viewportX;
    private int viewportY;
    private int viewportWidth;
    private int viewportHeight;

    Graphics3D(int handle) {
        engineHandle = handle;
        peer = new EnginePeer(handle);
        isGraphics = true;
        Engine.addJavaPeer(handle, this);
    }

    public static Graphics3D getInstance() {
        if (instance == null) {
            instance = (Graphics3D) Engine.instantiate(create());
        }
        return instance;
    }

    public Object getTarget() {
        return boundTarget;
    }

    public void bindTarget(Object target) {
        bindTarget(target, true, 0);
    }

    public synchronized void bindTarget(Object target, boolean depthBuffer, int hints) {
        if (boundTarget != null) {
            throw new IllegalStateException();
        }
        if (target == null) {
            throw new NullPointerException();
        }
        if ((hints & ~(ANTIALIAS | DITHER | TRUE_COLOR | OVERWRITE)) != 0) {
            throw new IllegalArgumentException();
        }
        if (target instanceof Graphics) {
            isGraphics = true;
            bindGraphicsTarget((Graphics) target);
        } else if (target instanceof Image2D) {
            isGraphics = false;
            setImageTarget((Image2D) target);
            boundTarget = target;
        } else {
            throw new IllegalArgumentException();
        }
        bindTargetImpl(depthBuffer, hints);
    }

    private void bindGraphicsTarget(Graphics g) {
        clipX = g.getTranslateX() + g.getClipX();
        clipY = g.getTranslateY() + g.getClipY();
        clipWidth = g.getClipWidth();
        clipHeight = g.getClipHeight();
        if (clipWidth > maxViewportWidth || clipHeight > maxViewportHeight) {
            throw new IllegalArgumentException();
        }
        boundTarget = g;
        bindGraphics(g, clipX, clipY, clipWidth, clipHeight);
    }

    public synchronized void releaseTarget() {
        if (boundTarget == null) {
            return;
        }
        if (isGraphics) {
            releaseGraphics((Graphics) boundTarget);
        } else {
            setImageTarget(null);
        }
        boundTarget = null;
    }

    public synchronized void setViewport(int x, int y, int width, int height) {
        if (width < 1 || width > maxViewportWidth || height < 1 || height > maxViewportHeight) {
            throw new IllegalArgumentException();
        }
        viewportX = x;
        viewportY = y;
        viewportWidth = width;
        viewportHeight = height;
        if (boundTarget == null) {
            return;
        }
        if (isGraphics) {
            Graphics g = (Graphics) boundTarget;
            setViewportImpl(x + g.getTranslateX(), y + g.getTranslateY(), width, height);
        } else {
            setViewportImpl(x, y, width, height);
        }
    }

    public int getViewportX() {
        return viewportX;
    }

    public int getViewportY() {
        return viewportY;
    }

    public int getViewportWidth() {
        return viewportWidth;
    }

    public int getViewportHeight() {
        return viewportHeight;
    }

    public synchronized void clear(Background background) {
        requireTarget();
        clearImpl(background);
    }

    public synchronized void render(World world) {
        requireTarget();
        renderWorld(world);
    }

    public synchronized void render(Node node, Transform transform) {
        requireTarget();
        renderNode(node, transform);
    }

    public void render(VertexBuffer vertices, IndexBuffer triangles, Appearance appearance,
            Transform transform) {
        render(vertices, triangles, appearance, transform, -1);
    }

    public synchronized void render(VertexBuffer vertices, IndexBuffer triangles,
            Appearance appearance, Transform transform, int scope) {
        requireTarget();
        renderPrimitives(vertices, triangles, appearance, transform, scope);
    }

    private void requireTarget() {
        if (boundTarget == null) {
            throw new IllegalStateException();
        }
    }

    public Camera getCamera(Transform transform) {
        return (Camera) Engine.instantiate(getCameraImpl(transform));
    }

    public void setCamera(Camera camera, Transform transform) {
        setCameraImpl(camera, transform);
        Engine.addXOT(camera);
    }

    public int addLight(Light light, Transform transform) {
        int index = addLightImpl(light, transform);
        Engine.addXOT(light);
        return index;
    }

    public void setLight(int index, Light light, Transform transform) {
        setLightImpl(index, light, transform);
        Engine.addXOT(light);
    }

    public Light getLight(int index, Transform transform) {
        return (Light) Engine.instantiate(getLightImpl(index, transform));
    }

    public native int getLightCount();

    public native void resetLights();

    public native float getDepthRangeNear();

    public native float getDepthRangeFar();

    public native void setDepthRange(float near, float far);

    public native boolean isDepthBufferEnabled();

    public native int getHints();

    public static Hashtable getProperties() {
        synchronized (PROPERTIES_LOCK) {
            Hashtable table = new Hashtable(16);
            for (int i = 0; i < BOOLEAN_KEYS.length; i++) {
                table.put(BOOLEAN_KEYS[i], new Boolean(getPropertyValue(i) == 1));
            }
            for (int i = 0; i < INTEGER_KEYS.length; i++) {
                table.put(INTEGER_KEYS[i], new Integer(getPropertyValue(MAXLIGHTS + i)));
            }
            table.put("maxViewportWidth", new Integer(maxViewportWidth));
            table.put("maxViewportHeight", new Integer(maxViewportHeight));
            table.put(VERSION_KEY, getEngineVersion0() + "." + getEngineVersion1() + "."
                    + getEngineVersion2() + "." + getEngineVersion3() + ":" + getEngineVersion4());
            try {
                Class debug = Class.forName("javax.microedition.m3g.DebugUtils");
                table.put("com.engine3d.m3gx.DebugUtils", debug.newInstance());
            } catch (Throwable e) {
                // Without the class the key is left out.
            }
            return table;
        }
    }

    private static native int create();

    private native void setImageTarget(Image2D image);

    private native void bindTargetImpl(boolean depthBuffer, int hints);

    private native void bindGraphics(Graphics g, int x, int y, int width, int height);

    private native void releaseGraphics(Graphics g);

    private native void setViewportImpl(int x, int y, int width, int height);

    private native void clearImpl(Background background);

    private native void renderPrimitives(VertexBuffer vertices, IndexBuffer triangles,
            Appearance appearance, Transform transform, int scope);

    private native void renderNode(Node node, Transform transform);

    private native void renderWorld(World world);

    private native int getCameraImpl(Transform transform);

    private native void setCameraImpl(Camera camera, Transform transform);

    private native void setLightImpl(int index, Light light, Transform transform);

    private native int getLightImpl(int index, Transform transform);

    private native int addLightImpl(Light light, Transform transform);

    private static native int getPropertyValue(int index);

    private static native int getEngineVersion0();

    private static native int getEngineVersion1();

    private static native int getEngineVersion2();

    private static native int getEngineVersion3();

    private static native int getEngineVersion4();
}
