import javax.microedition.io.Connector;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.midlet.MIDlet;

/**
 * Screen switches made inside showNotify while permission questions come up: two Canvases
 * whose showNotify takes "switches.setup" ms (300 by default, a game's set-up) and then
 * switches to the other, for as long as the questions go on; one thread opens
 * socket://127.0.0.1:9 "switches.asks" times (3 by default), each open asked about and
 * printed as "asked N allowed" or "asked N refused"; another asks isShown() over and over,
 * printing "isShown N" every tenth time. After the last question it prints "switches done"
 * and ends itself.
 */
public class SwitchesMidlet extends MIDlet {
    private final Object lock = new Object();
    private Display display;
    private boolean started;
    private boolean switching = true;
    private boolean done;
    private boolean firstShow;
    private final Slow one = new Slow("one", 0x2040A0);
    private final Slow two = new Slow("two", 0xA04020);

    protected void startApp() {
        if (started) {
            return;
        }
        started = true;
        display = Display.getDisplay(this);
        display.setCurrent(one);
        new Thread() {
            public void run() {
                ask();
            }
        }.start();
        new Thread() {
            public void run() {
                check();
            }
        }.start();
    }

    /** The opens, once the first showNotify has begun: each asks the user. */
    private void ask() {
        synchronized (lock) {
            while (!firstShow) {
                try {
                    lock.wait();
                } catch (InterruptedException e) {
                    return;
                }
            }
        }
        int asks = Integer.parseInt(property("switches.asks", "3"));
        for (int i = 1; i <= asks; i++) {
            String outcome;
            try {
                Connector.open("socket://127.0.0.1:9").close();
                outcome = "allowed";
            } catch (SecurityException e) {
                outcome = "refused";
            } catch (Exception e) {
                outcome = "allowed";
            }
            System.out.println("asked " + i + " " + outcome);
        }
        synchronized (lock) {
            switching = false;
            done = true;
        }
        System.out.println("switches done");
        notifyDestroyed();
    }

    private void check() {
        for (int n = 1;; n++) {
            synchronized (lock) {
                if (done) {
                    return;
                }
            }
            one.isShown();
            if (n % 10 == 0) {
                System.out.println("isShown " + n);
            }
            try {
                Thread.sleep(50);
            } catch (InterruptedException e) {
                return;
            }
        }
    }

    private static String property(String name, String otherwise) {
        String value = System.getProperty(name);
        return value == null ? otherwise : value;
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    private final class Slow extends Canvas {
        private final String name;
        private final int colour;

        Slow(String name, int colour) {
            this.name = name;
            this.colour = colour;
        }

        protected void showNotify() {
            synchronized (lock) {
                firstShow = true;
                lock.notifyAll();
            }
            try {
                Thread.sleep(Integer.parseInt(property("switches.setup", "300")));
            } catch (InterruptedException e) {
                return;
            }
            boolean go;
            synchronized (lock) {
                go = switching;
            }
            if (go) {
                display.setCurrent(this == one ? two : one);
            }
        }

        protected void paint(Graphics g) {
            g.setColor(colour);
            g.fillRect(0, 0, getWidth(), getHeight());
        }
    }
}
