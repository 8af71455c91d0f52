import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.m3g.Background;
import javax.microedition.m3g.Graphics3D;
import javax.microedition.m3g.Loader;
import javax.microedition.m3g.Object3D;
import javax.microedition.m3g.World;
import javax.microedition.midlet.MIDlet;

/**
 * Loads the world of /test.m3g from its JAR and draws it on a full-screen Canvas at world
 * time 0; the right arrow advances the animation by 500 ms, key 0 ends the MIDlet. After
 * each picture has reached the screen it prints "shown T" with the world time. First the
 * loader's other paths must hold, else it prints "check failed: ..." and ends without a
 * picture: a damaged copy of the file (/broken.m3g) fails to load with an IOException; a
 * world whose background image is the external reference "checker.png" loads by name
 * (the PNG resolved beside it) but not from bytes (a relative name there has nothing to
 * be relative to); a file referring to itself fails.
 */
public class M3gMidlet extends MIDlet {
    private Display display;

    protected void startApp() {
        display = Display.getDisplay(this);
        String failed = checkLoader();
        if (failed != null) {
            System.out.println("check failed: " + failed);
            notifyDestroyed();
            return;
        }
        World world = null;
        try {
            Object3D[] roots = Loader.load("/test.m3g");
            for (int i = 0; i < roots.length; i++) {
                if (roots[i] instanceof World) {
                    world = (World) roots[i];
                }
            }
        } catch (IOException e) {
            System.out.println("load failed");
            notifyDestroyed();
            return;
        }
        Scene scene = new Scene(world);
        scene.setFullScreenMode(true);
        display.setCurrent(scene);
    }

    /** The loader's refusals and external references; null when all hold. */
    private String checkLoader() {
        if (loads("/broken.m3g")) {
            return "the damaged file loaded";
        }
        if (loads("/selfref.m3g")) {
            return "the file referring to itself loaded";
        }
        try {
            World world = (World) Loader.load("/xref.m3g")[0];
            Background background = world.getBackground();
            if (background.getImage().getWidth() != 8 || world.getActiveCamera() == null) {
                return "the referenced image is not the checker board";
            }
        } catch (IOException e) {
            return "the world with a reference did not load";
        }
        try {
            Loader.load(resource("/xref.m3g"), 0);
            return "a relative reference loaded from bytes";
        } catch (IOException e) {
            if (!"XREF resource [checker.png] has relative URI.".equals(e.getMessage())) {
                return "the relative reference's message: " + e.getMessage();
            }
        }
        return null;
    }

    private static boolean loads(String name) {
        try {
            Loader.load(name);
            return true;
        } catch (IOException e) {
            return false;
        }
    }

    private byte[] resource(String name) throws IOException {
        InputStream in = getClass().getResourceAsStream(name);
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[256];
        for (int n; (n = in.read(buffer)) > 0;) {
            out.write(buffer, 0, n);
        }
        in.close();
        return out.toByteArray();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    private final class Scene extends Canvas implements Runnable {
        private final World world;
        private int time;

        Scene(World world) {
            this.world = world;
        }

        protected void paint(Graphics g) {
            Graphics3D g3d = Graphics3D.getInstance();
            g3d.bindTarget(g);
            try {
                world.animate(time);
                g3d.render(world);
            } finally {
                g3d.releaseTarget();
            }
            display.callSerially(this);
        }

        public void run() {
            System.out.println("shown " + time);
        }

        protected void keyPressed(int keyCode) {
            if (keyCode == KEY_NUM0) {
                notifyDestroyed();
            } else if (getGameAction(keyCode) == RIGHT) {
                time += 500;
                repaint();
            }
        }
    }
}
