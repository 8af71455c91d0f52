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
 * With "net.slow" (milliseconds) the form also holds a custom item whose first size question
 * waits until an open has begun and then takes that long, so the switch to the form is still
 * being made while the question comes up; it says "net sized" when it answers, and
 * "net switched" once the form is the display's screen and the switch has ended.
 */
public class NetMidlet extends MIDlet implements Runnable {
    private static final Object opening = new Object();
    private static boolean opened;

    protected void startApp() {
        final Display display = Display.getDisplay(this);
        final Form form = new Form("Net");
        form.append("Connecting to the test server.");
        String slow = System.getProperty("net.slow");
        if (slow != null) {
            form.append(new SlowItem(Integer.parseInt(slow)));
            new Thread() {
                public void run() {
                    awaitSwitch(display, form);
                }
            }.start();
        }
        display.setCurrent(form);
        new Thread(this).start();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void run() {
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
        synchronized (opening) {
            opened = true;
            opening.notifyAll();
        }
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
        private final int slowMillis;
        private boolean asked;

        SlowItem(int slowMillis) {
            super("Slow");
            this.slowMillis = slowMillis;
        }

        protected int getMinContentWidth() {
            if (!asked) {
                asked = true;
                try {
                    synchronized (opening) {
                        while (!opened) {
                            opening.wait();
                        }
                    }
                    Thread.sleep(slowMillis);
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
