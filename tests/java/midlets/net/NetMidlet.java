import java.io.IOException;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.StreamConnection;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Form;
import javax.microedition.midlet.MIDlet;

/**
 * Shows a form, then opens a socket to 127.0.0.1 on the port the property "net.port" names
 * (or the URL "net.url" names) from two threads at once, so that both ask while one question is on screen: each open says
 * on the console whether it was allowed ("net N sent" once it wrote its line to the server)
 * or refused ("net N refused" and the reason); then the MIDlet ends.
 */
public class NetMidlet extends MIDlet implements Runnable {
    protected void startApp() {
        Form form = new Form("Net");
        form.append("Connecting to the test server.");
        Display.getDisplay(this).setCurrent(form);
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
}
