package net;

import harness.Check;
import harness.Test;
import java.io.IOException;
import javax.microedition.io.HttpConnection;
import javax.microedition.m3g.Background;
import javax.microedition.m3g.Image2D;
import javax.microedition.m3g.Loader;
import javax.microedition.m3g.Object3D;
import javax.microedition.m3g.World;

/**
 * The 3D loader by URL from nginx: a file read from the network gives what the same bytes
 * give, an external reference resolves beside the file's URL, a PNG loads as an image, and
 * a missing file fails.
 */
public final class M3gLoaderTest implements Test {
    public void run() throws Exception {
        String base = Http.base("nginx") + "/m3g/";

        HttpConnection c = Http.open(base + "simple.m3g");
        byte[] bytes = Http.body(c, 4096);
        c.close();
        Object3D[] fromBytes = Loader.load(bytes, 0);
        Object3D[] fromUrl = Loader.load(base + "simple.m3g");
        Check.equal("roots", fromBytes.length, fromUrl.length);
        for (int i = 0; i < fromUrl.length; i++) {
            Check.equal("root " + i, describe(fromBytes[i]), describe(fromUrl[i]));
        }

        Object3D[] xref = Loader.load(base + "xref.m3g");
        World world = null;
        for (int i = 0; i < xref.length; i++) {
            if (xref[i] instanceof World) {
                world = (World) xref[i];
            }
        }
        Check.that(world != null, "a world in xref.m3g");
        Background background = world.getBackground();
        Image2D image = background.getImage();
        Check.that(image != null, "the background's image came from checker.png beside the file");
        Check.equal("image width", 8, image.getWidth());

        Object3D[] png = Loader.load(base + "checker.png");
        Check.equal("a PNG by URL", 1, png.length);
        Check.equal("the PNG's height", 8, ((Image2D) png[0]).getHeight());

        try {
            Loader.load(base + "missing.m3g");
            Check.that(false, "a missing file loaded");
        } catch (IOException expected) {
            // nginx answers 404
        }
    }

    /** The object's class and every object it refers to, depth first. */
    private static String describe(Object3D o) {
        StringBuffer b = new StringBuffer(o.getClass().getName());
        b.append('#').append(o.getUserID());
        Object3D[] refs = new Object3D[o.getReferences(null)];
        o.getReferences(refs);
        b.append('(');
        for (int i = 0; i < refs.length; i++) {
            b.append(describe(refs[i])).append(' ');
        }
        return b.append(')').toString();
    }
}
