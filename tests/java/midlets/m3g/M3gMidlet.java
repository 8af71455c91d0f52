import java.io.IOException;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.m3g.Graphics3D;
import javax.microedition.m3g.Loader;
import javax.microedition.m3g.Object3D;
import javax.microedition.m3g.World;
import javax.microedition.midlet.MIDlet;

/**
 * Loads the world of /test.m3g from its JAR and draws it on a full-screen Canvas at world
 * time 0; the right arrow advances the animation by 500 ms, key 0 ends the MIDlet. After
 * each picture has reached the screen it prints "shown T" with the world time. A damaged
 * copy of the file (/broken.m3g) must fail to load with an IOException first.
 */
public class M3gMidlet extends MIDlet {
    private Display display;

    protected void startApp() {
        display = Display.getDisplay(this);
        try {
            Loader.load("/broken.m3g");
            System.out.println("damaged file loaded");
        } catch (IOException e) {
            System.out.println("damaged file refused");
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
