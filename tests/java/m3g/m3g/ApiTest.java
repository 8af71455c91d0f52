package m3g;

import harness.Check;
import harness.Failure;
import harness.Test;
import java.io.IOException;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.m3g.Appearance;
import javax.microedition.m3g.Background;
import javax.microedition.m3g.Camera;
import javax.microedition.m3g.Graphics3D;
import javax.microedition.m3g.Group;
import javax.microedition.m3g.Image2D;
import javax.microedition.m3g.KeyframeSequence;
import javax.microedition.m3g.Light;
import javax.microedition.m3g.Loader;
import javax.microedition.m3g.Mesh;
import javax.microedition.m3g.Node;
import javax.microedition.m3g.Object3D;
import javax.microedition.m3g.Transform;
import javax.microedition.m3g.TriangleStripArray;
import javax.microedition.m3g.VertexArray;
import javax.microedition.m3g.VertexBuffer;
import javax.microedition.m3g.World;

/**
 * The API on the engine: the sample world loaded from bytes, getters that return the same
 * objects, application subclasses and user objects that survive collections while the
 * engine holds them, the engine's refusals as exceptions, render targets and their errors,
 * and damaged files refused with IOException.
 */
public class ApiTest implements Test {
    public void run() throws Throwable {
        World world = loadedWorld();
        identity(world);
        subclassesSurvive();
        refusals();
        renderTargets(world);
        viewportFollowsTranslation();
        imagesFromLcdui();
        damagedFiles();
    }

    static World loadedWorld() throws IOException {
        Object3D[] roots = Loader.load(Sample.bytes(), 0);
        Check.that(roots != null && roots.length > 0, "the sample has roots");
        for (int i = 0; i < roots.length; i++) {
            if (roots[i] instanceof World) {
                return (World) roots[i];
            }
        }
        throw new IllegalStateException("no World among the roots");
    }

    private static Mesh firstMesh(Group group) {
        for (int i = 0; i < group.getChildCount(); i++) {
            Node child = group.getChild(i);
            if (child instanceof Mesh) {
                return (Mesh) child;
            }
            if (child instanceof Group) {
                Mesh m = firstMesh((Group) child);
                if (m != null) {
                    return m;
                }
            }
        }
        return null;
    }

    private void identity(World world) {
        Check.that(world.getActiveCamera() == world.getActiveCamera(), "the same camera twice");
        Mesh mesh = firstMesh(world);
        Check.that(mesh != null, "the sample has a mesh");
        lastMesh = mesh;
        VertexBuffer vb = mesh.getVertexBuffer();
        Check.that(vb == mesh.getVertexBuffer(), "the same vertex buffer twice");
        Check.that(mesh.getParent() != null && mesh.getAppearance(0) == mesh.getAppearance(0),
                "the same appearance twice");
        Object3D[] refs = new Object3D[mesh.getReferences(null)];
        Check.equal("references filled", refs.length, mesh.getReferences(refs));
        boolean found = false;
        for (int i = 0; i < refs.length; i++) {
            found |= refs[i] == vb;
        }
        Check.that(found, "the vertex buffer is among the mesh's references");
        final Object3D[] shorter = new Object3D[refs.length - 1];
        Check.equal("a reference array one short", "java.lang.IllegalArgumentException",
                new Failure() {
                    public void run() {
                        mesh().getReferences(shorter);
                    }
                }.thrown());
        Check.that(world.find(world.getUserID()) == world, "find of the world's own ID");
        Object3D copy = mesh.duplicate();
        Check.that(copy instanceof Mesh && copy != mesh, "duplicate is a new mesh");
        Check.that(((Mesh) copy).getVertexBuffer() == vb, "a duplicate shares its vertex buffer");
    }

    private Mesh lastMesh;

    private Mesh mesh() {
        return lastMesh;
    }

    /** An application's own node class, with state of its own. */
    static final class Marked extends Group {
        final int mark;

        Marked(int mark) {
            this.mark = mark;
        }
    }

    private void subclassesSurvive() {
        Group parent = new Group();
        for (int i = 0; i < 8; i++) {
            parent.addChild(new Marked(100 + i));
        }
        Group plain = new Group();
        plain.setUserObject("kept");
        parent.addChild(plain);
        plain = null;
        for (int round = 0; round < 3; round++) {
            System.gc();
            new Group();
        }
        for (int i = 0; i < 8; i++) {
            Node child = parent.getChild(i);
            Check.that(child instanceof Marked, "child " + i + " keeps its class");
            Check.equal("child " + i + " keeps its state", 100 + i, ((Marked) child).mark);
        }
        Check.equal("a user object survives", "kept", parent.getChild(8).getUserObject());
    }

    private void refusals() {
        final Light light = new Light();
        light.setColor(0x12345678);
        Check.equal("a colour keeps its low 24 bits", 0x345678, light.getColor());
        Object[][] cases = {
            {"spot angle above 90", "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    light.setSpotAngle(100);
                }
            }},
            {"a singular matrix", "java.lang.ArithmeticException", new Failure() {
                public void run() {
                    Transform t = new Transform();
                    t.postScale(0, 1, 1);
                    t.invert();
                }
            }},
            {"a child index past the end", "java.lang.IndexOutOfBoundsException", new Failure() {
                public void run() {
                    new Group().getChild(0);
                }
            }},
            {"an orientation into 3 floats", "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    light.getOrientation(new float[3]);
                }
            }},
            {"a matrix into 10 floats", "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    new Transform().get(new float[10]);
                }
            }},
            {"no keyframes", "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    new KeyframeSequence(0, 3, KeyframeSequence.LINEAR);
                }
            }},
            {"a null child", "java.lang.NullPointerException", new Failure() {
                public void run() {
                    new Group().addChild(null);
                }
            }},
            {"a world as child", "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    new Group().addChild(new World());
                }
            }},
            {"a node with a parent", "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    Group a = new Group();
                    Light l = new Light();
                    a.addChild(l);
                    new Group().addChild(l);
                }
            }},
            {"a strip of 2", "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    new TriangleStripArray(0, new int[] {2});
                }
            }},
            {"texture of 3 x 4", "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    new javax.microedition.m3g.Texture2D(new Image2D(Image2D.RGB, 3, 4));
                }
            }},
            {"vertex array of 5 components", "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    new VertexArray(4, 5, 2);
                }
            }},
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal((String) cases[i][0], cases[i][1], ((Failure) cases[i][2]).thrown());
        }
        float[] m = new float[20];
        Transform t = new Transform();
        t.postTranslate(1, 2, 3);
        t.get(m);
        Check.that(m[3] == 1 && m[7] == 2 && m[11] == 3 && m[16] == 0, "a matrix fills 16 of 20");
    }

    private void renderTargets(World world) {
        final Graphics3D g3d = Graphics3D.getInstance();
        Check.that(g3d == Graphics3D.getInstance(), "one Graphics3D");
        Check.equal("15 properties", 15, Graphics3D.getProperties().size());
        final Image image = Image.createImage(64, 48);
        final Graphics g = image.getGraphics();
        Object[][] cases = {
            {"a null target", "java.lang.NullPointerException", new Failure() {
                public void run() {
                    g3d.bindTarget(null);
                }
            }},
            {"a string target", "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    g3d.bindTarget("target");
                }
            }},
            {"hints 32", "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    g3d.bindTarget(g, true, 32);
                }
            }},
            {"render unbound", "java.lang.IllegalStateException", new Failure() {
                public void run() {
                    g3d.clear(null);
                }
            }},
            {"a viewport of width 0", "java.lang.IllegalArgumentException", new Failure() {
                public void run() {
                    g3d.setViewport(0, 0, 0, 10);
                }
            }},
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal((String) cases[i][0], cases[i][1], ((Failure) cases[i][2]).thrown());
        }
        g3d.bindTarget(g, true, Graphics3D.DITHER | Graphics3D.TRUE_COLOR | Graphics3D.OVERWRITE
                | Graphics3D.ANTIALIAS);
        try {
            Check.equal("bound twice", "java.lang.IllegalStateException", new Failure() {
                public void run() {
                    g3d.bindTarget(g);
                }
            }.thrown());
            Background red = new Background();
            red.setColor(0xFFFF0000);
            g3d.clear(red);
            g3d.render(world);
        } finally {
            g3d.releaseTarget();
        }
        int[] argb = new int[64 * 48];
        image.getRGB(argb, 0, 64, 0, 0, 64, 48);
        int differs = 0;
        for (int i = 0; i < argb.length; i++) {
            differs += argb[i] != 0xFFFFFFFF ? 1 : 0;
        }
        Check.that(differs == argb.length, "the world covers the whole image");
        // An Image2D target.
        Image2D target = new Image2D(Image2D.RGB, 16, 16);
        g3d.bindTarget(target);
        try {
            Background green = new Background();
            green.setColor(0xFF00FF00);
            g3d.clear(green);
        } finally {
            g3d.releaseTarget();
        }
        Check.that(g3d.getTarget() == null, "released");
        // Immediate mode: a camera and a light of our own.
        Camera camera = new Camera();
        camera.setPerspective(60, 1, 0.1f, 100);
        g3d.setCamera(camera, null);
        Check.that(g3d.getCamera(null) == camera, "the camera set");
        Check.equal("first light", 0, g3d.addLight(new Light(), null));
        g3d.resetLights();
        Check.equal("no lights", 0, g3d.getLightCount());
        Appearance a = new Appearance();
        Check.that(a.getMaterial() == null, "no material");
    }

    /** A Graphics translated by (10, 20): the viewport (0, 0, 8, 8) covers (10, 20)-(17, 27). */
    private void viewportFollowsTranslation() {
        Image image = Image.createImage(40, 40);
        int[] blank = new int[1];
        image.getRGB(blank, 0, 1, 0, 0, 1, 1);
        Graphics g = image.getGraphics();
        g.translate(10, 20);
        Graphics3D g3d = Graphics3D.getInstance();
        g3d.bindTarget(g);
        try {
            g3d.setViewport(0, 0, 8, 8);
            Check.equal("the viewport's x as given", 0, g3d.getViewportX());
            Background red = new Background();
            red.setColor(0xFFFF0000);
            g3d.clear(red);
        } finally {
            g3d.releaseTarget();
        }
        int[] argb = new int[40 * 40];
        image.getRGB(argb, 0, 40, 0, 0, 40, 40);
        int red = 0;
        for (int y = 0; y < 40; y++) {
            for (int x = 0; x < 40; x++) {
                boolean inside = x >= 10 && x < 18 && y >= 20 && y < 28;
                int expected = inside ? 0xFFF80000 : blank[0];
                if (argb[y * 40 + x] != expected) {
                    Check.fail("pixel " + x + "," + y + " is " + Integer.toHexString(argb[y * 40 + x]));
                    return;
                }
                red += inside ? 1 : 0;
            }
        }
        Check.equal("red pixels", 64, red);
    }

    /** An LCDUI image copied into an Image2D (rows and columns) and drawn as a background. */
    private void imagesFromLcdui() {
        int[][] sizes = {{4, 6}, {6, 4}};
        for (int s = 0; s < sizes.length; s++) {
            int w = sizes[s][0];
            int h = sizes[s][1];
            int[] source = new int[w * h];
            for (int i = 0; i < source.length; i++) {
                // Exact in 5-6-5: the drawing target keeps them unchanged.
                source[i] = 0xFF000000 | (i * 8 & 0xF8) << 16 | (i * 4 & 0xFC) << 8 | (255 - i * 8) & 0xF8;
            }
            Image picture = Image.createRGBImage(source, w, h, false);
            Image2D image = new Image2D(Image2D.RGB, picture);
            Check.that(!image.isMutable() && image.getWidth() == w, "an immutable copy " + w + "x" + h);
            Background background = new Background();
            background.setImage(image);
            Image target = Image.createImage(w, h);
            Graphics3D g3d = Graphics3D.getInstance();
            g3d.bindTarget(target.getGraphics());
            try {
                g3d.setViewport(0, 0, w, h);
                g3d.clear(background);
            } finally {
                g3d.releaseTarget();
            }
            int[] argb = new int[w * h];
            target.getRGB(argb, 0, w, 0, 0, w, h);
            for (int i = 0; i < argb.length; i++) {
                if (argb[i] != source[i]) {
                    Check.fail(w + "x" + h + " pixel " + i + ": " + Integer.toHexString(argb[i])
                            + " for " + Integer.toHexString(source[i]));
                    return;
                }
            }
        }
        Check.equal("a non-image object", "java.lang.IllegalArgumentException", new Failure() {
            public void run() {
                new Image2D(Image2D.RGB, "picture");
            }
        }.thrown());
    }

    private void damagedFiles() {
        final byte[] good = Sample.bytes();
        int[][] damage = {{good.length / 2, 0}, {good.length - 2, 1}, {20, 1}, {13, 0}};
        for (int i = 0; i < damage.length; i++) {
            final byte[] bad;
            if (damage[i][1] == 0) {
                bad = new byte[damage[i][0]];
                System.arraycopy(good, 0, bad, 0, bad.length);
            } else {
                bad = new byte[good.length];
                System.arraycopy(good, 0, bad, 0, good.length);
                bad[damage[i][0]] ^= 0x5A;
            }
            Check.equal("damaged copy " + i, "java.io.IOException", new Failure() {
                public void run() throws IOException {
                    Loader.load(bad, 0);
                }
            }.thrown());
        }
        Check.equal("null bytes", "java.lang.NullPointerException", new Failure() {
            public void run() throws IOException {
                Loader.load((byte[]) null, 0);
            }
        }.thrown());
        Check.equal("an offset past the end", "java.lang.IndexOutOfBoundsException", new Failure() {
            public void run() throws IOException {
                Loader.load(good, good.length);
            }
        }.thrown());
    }
}
