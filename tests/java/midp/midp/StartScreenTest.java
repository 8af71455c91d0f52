package midp;

import com.vorx.ams.AmsCanvas;
import com.vorx.midp.MIDletMap;
import com.vorx.midp.lcdui.LcduiAccess;
import harness.Check;
import harness.Test;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Image;

/**
 * The launch's wait for the start screen's first paint: a paint or a close on another thread
 * ends it at once (a lost wake-up would hold it to its limit), an unpainted screen holds it
 * for its time and is reported so.
 */
public class StartScreenTest implements Test {
    /** Far beyond any wake-up on a loaded machine, far below the wait's limit. */
    private static final long PROMPT = 20000;
    private static final long LIMIT = 120000;

    /** A start screen whose first paint the test makes; its timer never runs out here. */
    private static final class Screen extends AmsCanvas {
        Screen(Display display) {
            super(Image.createImage(4, 4), 1000000, display, null, true, 0xFFFFFF, null, null);
        }

        void paintOnce() {
            paint(Image.createImage(8, 8).getGraphics());
        }
    }

    public void run() throws Throwable {
        Fixtures.setUp();
        Display display = newDisplay();
        Screen unpainted = new Screen(display);
        long start = System.currentTimeMillis();
        Check.that(!unpainted.awaitFirstPaint(100), "an unpainted screen is reported unpainted");
        Check.that(System.currentTimeMillis() - start >= 100, "the wait lasts its time");

        final Screen painted = new Screen(display);
        awaitPrompt("painted", painted, new Runnable() {
            public void run() {
                painted.paintOnce();
            }
        });
        start = System.currentTimeMillis();
        Check.that(painted.awaitFirstPaint(LIMIT), "a painted screen is waited for no more");
        Check.that(System.currentTimeMillis() - start < PROMPT, "nor held up");

        final Screen closed = new Screen(display);
        awaitPrompt("closed", closed, new Runnable() {
            public void run() {
                closed.finish();
            }
        });
    }

    /** Waits for the screen while another thread acts on it: the wait ends promptly. */
    private static void awaitPrompt(String what, Screen screen, final Runnable action)
            throws InterruptedException {
        Thread actor = new Thread() {
            public void run() {
                try {
                    Thread.sleep(50);
                } catch (InterruptedException e) {
                    return;
                }
                action.run();
            }
        };
        long start = System.currentTimeMillis();
        actor.start();
        Check.that(screen.awaitFirstPaint(LIMIT), what + ": the wait ends");
        Check.that(System.currentTimeMillis() - start < PROMPT, what + ": the wait ends promptly");
        actor.join();
    }

    private static Display newDisplay() {
        MIDletMap previous = MIDletMap.getCurrent();
        MIDletMap.setCurrent(new MIDletMap(false));
        try {
            Display display = LcduiAccess.lcdui().displayGetOrCreate("midp.StartScreen", false);
            LcduiAccess.lcdui().displayEndConstruction(display);
            return display;
        } finally {
            MIDletMap.setCurrent(previous);
        }
    }
}
