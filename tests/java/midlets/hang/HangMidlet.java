import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Graphics;
import javax.microedition.midlet.MIDlet;

/**
 * A MIDlet that tries to hold the platform, as the system property "hang.mode" says: "busy"
 * spins a thread at the highest priority; "steps" spins one in a loop of ten turns whose
 * step waits for a flag nobody sets; "recursion" spins one in recursion without a loop;
 * "crowd" spins 50 threads at the normal priority,
 * the platform's own; "start" never returns from startApp (it spins);
 * "startwait" never returns from startApp either (it waits for a notify nobody sends);
 * "destroy" spins in destroyApp; "custom" shows a form whose custom item never answers its
 * minimum width; "serial" hands its display a serial call that never returns; "paint" and
 * "shownotify" show a canvas whose paint or showNotify never returns. It prints "hang ready"
 * once it holds on (for the last three, from the call that holds), and "hang destroyed" when
 * destroyApp returns.
 */
public class HangMidlet extends MIDlet implements Runnable {
    private static volatile long spins;
    private final String mode = System.getProperty("hang.mode");

    protected void startApp() {
        Display display = Display.getDisplay(this);
        if ("paint".equals(mode) || "shownotify".equals(mode)) {
            display.setCurrent(new BlockingCanvas("paint".equals(mode)));
            return;
        }
        Form form = new Form("Hang");
        if ("custom".equals(mode)) {
            form.append(new Blocking());
        }
        display.setCurrent(form);
        if ("serial".equals(mode)) {
            display.callSerially(new Runnable() {
                public void run() {
                    System.out.println("hang ready");
                    waitForever();
                }
            });
            return;
        }
        if ("busy".equals(mode) || "steps".equals(mode) || "recursion".equals(mode)) {
            Thread busy = new Thread(this);
            busy.setPriority(Thread.MAX_PRIORITY);
            busy.start();
            System.out.println("hang priority " + busy.getPriority());
        } else if ("crowd".equals(mode)) {
            for (int i = 0; i < 50; i++) {
                new Thread(this).start();
            }
        }
        System.out.println("hang ready");
        if ("start".equals(mode)) {
            spin();
        } else if ("startwait".equals(mode)) {
            waitForever();
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
        if ("destroy".equals(mode)) {
            spin();
        }
        System.out.println("hang destroyed");
    }

    public void run() {
        if ("steps".equals(mode)) {
            System.out.println("hang steps " + steps());
        } else if ("recursion".equals(mode)) {
            descend(62);
        } else {
            spin();
        }
    }

    private static volatile boolean released;

    /** Ten turns, each taking its step only once released. */
    private static int steps() {
        int i;
        for (i = 0; i < 10;) {
            if (released) {
                i++;
            }
        }
        return i;
    }

    /** 2^n calls and not one loop. */
    private static void descend(int n) {
        if (n > 0) {
            descend(n - 1);
            descend(n - 1);
        }
    }

    /** A custom item whose minimum width never comes: it waits for a notify nobody sends. */
    private static final class Blocking extends CustomItem {
        Blocking() {
            super("Blocking");
        }

        protected int getMinContentWidth() {
            waitForever();
            return 10;
        }

        protected int getMinContentHeight() {
            return 10;
        }

        protected int getPrefContentWidth(int height) {
            return 10;
        }

        protected int getPrefContentHeight(int width) {
            return 10;
        }

        protected void paint(Graphics g, int w, int h) {
        }
    }

    /** A canvas whose paint, or showNotify, waits for a notify nobody sends. */
    private static final class BlockingCanvas extends Canvas {
        private final boolean inPaint;

        BlockingCanvas(boolean inPaint) {
            this.inPaint = inPaint;
        }

        protected void showNotify() {
            if (!inPaint) {
                System.out.println("hang ready");
                waitForever();
            }
        }

        protected void paint(Graphics g) {
            if (inPaint) {
                System.out.println("hang ready");
                waitForever();
            }
        }
    }

    private static void waitForever() {
        Object never = new Object();
        synchronized (never) {
            for (;;) {
                try {
                    never.wait();
                } catch (InterruptedException e) {
                    // waits on
                }
            }
        }
    }

    private static void spin() {
        for (;;) {
            spins++;
        }
    }
}
