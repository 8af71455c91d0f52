import java.io.IOException;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.StreamConnection;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Graphics;
import javax.microedition.midlet.MIDlet;

/**
 * Shows a form, then opens a socket to 127.0.0.1 on the port the property "net.port" names
 * (or the URL "net.url" names) from two threads at once, so that both ask while one question is on screen: each open says
 * on the console whether it was allowed ("net N sent" once it wrote its line to the server)
 * or refused ("net N refused" and the reason); then the MIDlet ends.
 *
 * With "net.slow" set the MIDlet first shows that form, then switches to a second form
 * holding a custom item whose size question says "net sizing", lets the opens begin and
 * answers only once the first form is no longer shown, that is once another screen has come
 * to the front (the question), so that the switch ends behind it. The item says "net sized"
 * when it answers, and the MIDlet "net switched" once the second form is the display's
 * screen and the switch has ended. With "net.slow" "end" nothing is opened: the screen
 * that comes to the front is the End key's question, and the MIDlet runs until it is ended.
 */
public class NetMidlet extends MIDlet implements Runnable {
    private static final Object sizing = new Object();
    private static boolean asked;
    private Display display;
    private Form first;

    protected void startApp() {
        display = Display.getDisplay(this);
        first = new Form("Net");
        first.append("Connecting to the test server.");
        display.setCurrent(first);
        new Thread(this).start();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void run() {
        String slow = System.getProperty("net.slow");
        if (slow != null && (!switchSlowly() || slow.equals("end"))) {
            return;
        }
        String named = System.getProperty("net.url");
        final String url = named != null ? named
            : "socket://127.0.0.1:" + System.getProperty("net.port");
        Thread[] opens = new Thread[2];
        for (int i = 0; i < opens.length; i++) {
            final int n = i + 1;
            opens[i] = new Thread() {
                public void run() {
                    open(url, n);
                }
            };
            opens[i].start();
        }
        for (int i = 0; i < opens.length; i++) {
            try {
                opens[i].join();
            } catch (InterruptedException e) {
                // the MIDlet ends anyway
            }
        }
        notifyDestroyed();
    }

    private static void open(String url, int n) {
        try {
            StreamConnection connection = (StreamConnection) Connector.open(url);
            OutputStream out = connection.openOutputStream();
            out.write(("net " + n + "\n").getBytes());
            out.close();
            connection.close();
            System.out.println("net " + n + " sent");
        } catch (SecurityException e) {
            System.out.println("net " + n + " refused " + e.getMessage());
        } catch (IOException e) {
            System.out.println("net " + n + " failed " + e);
        }
    }

    /**
     * Once the first form is shown, switches to the slow one and waits until its size
     * question has begun; says "net switched" from another thread once the switch has
     * ended. False when interrupted.
     */
    private boolean switchSlowly() {
        final Form slow = new Form("Net");
        slow.append(new SlowItem(first));
        try {
            while (!first.isShown()) {
                Thread.sleep(50);
            }
            display.setCurrent(slow);
            synchronized (sizing) {
                while (!asked) {
                    sizing.wait();
                }
            }
        } catch (InterruptedException e) {
            return false;
        }
        new Thread() {
            public void run() {
                awaitSwitch(display, slow);
            }
        }.start();
        return true;
    }

    /**
     * Says "net switched" once the form is the display's screen. The display's colour query
     * takes the lock the switch holds to its end, so the switch has ended by then.
     */
    private static void awaitSwitch(Display display, Form form) {
        try {
            while (display.getCurrent() != form) {
                Thread.sleep(50);
            }
        } catch (InterruptedException e) {
            return;
        }
        display.isColor();
        System.out.println("net switched");
    }

    private static final class SlowItem extends CustomItem {
        private final Form first;
        private boolean answered;

        SlowItem(Form first) {
            super("Slow");
            this.first = first;
        }

        protected int getMinContentWidth() {
            if (!answered) {
                answered = true;
                System.out.println("net sizing");
                synchronized (sizing) {
                    asked = true;
                    sizing.notifyAll();
                }
                try {
                    while (first.isShown()) {
                        Thread.sleep(50);
                    }
                } catch (InterruptedException e) {
                    // answered at once
                }
                System.out.println("net sized");
            }
            return 20;
        }

        protected int getMinContentHeight() {
            return 20;
        }

        protected int getPrefContentWidth(int height) {
            return 100;
        }

        protected int getPrefContentHeight(int width) {
            return 20;
        }

        protected void paint(Graphics g, int w, int h) {
            g.fillRect(0, 0, w, h);
        }
    }
}
