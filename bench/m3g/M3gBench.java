import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.m3g.Graphics3D;
import javax.microedition.m3g.Loader;
import javax.microedition.m3g.Object3D;
import javax.microedition.m3g.World;
import javax.microedition.midlet.MIDlet;

/**
 * The sample worlds of bench/m3g/run animated and drawn through the API into a 240 x 320
 * image, as m3g_bench draws them with the engine alone: prints "frame <file> <ms>" per file
 * (the best of three rounds of N frames), then ends.
 */
public class M3gBench extends MIDlet {
    private static final String[] FILES = {"test.m3g", "kitune-miko.m3g"};
    private static final int FRAMES = 10;

    protected void startApp() {
        try {
            Image image = Image.createImage(240, 320);
            Graphics g = image.getGraphics();
            Graphics3D g3d = Graphics3D.getInstance();
            for (int f = 0; f < FILES.length; f++) {
                Object3D[] roots = Loader.load("/" + FILES[f]);
                World world = null;
                for (int i = 0; i < roots.length; i++) {
                    if (roots[i] instanceof World) {
                        world = (World) roots[i];
                    }
                }
                long best = Long.MAX_VALUE;
                for (int round = 0; round < 3; round++) {
                    long start = System.currentTimeMillis();
                    for (int frame = 0; frame < FRAMES; frame++) {
                        g3d.bindTarget(g);
                        world.animate(frame * 40);
                        g3d.render(world);
                        g3d.releaseTarget();
                    }
                    best = Math.min(best, System.currentTimeMillis() - start);
                }
                System.out.println("frame " + FILES[f] + " " + (best * 1000 / FRAMES));
            }
        } catch (Exception e) {
            System.out.println("failed " + e);
        }
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
