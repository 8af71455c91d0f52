import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.ServerSocketConnection;
import javax.microedition.io.StreamConnection;
import javax.microedition.io.PushRegistry;
import javax.microedition.midlet.MIDlet;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

/**
 * Started by a push: says which of its suite's connections have input waiting, reads the
 * message waiting on each SMS one and the line sent on each socket one, and ends. With the
 * attribute "Woken-Reads: no" it reads nothing ("woken ... unread").
 */
public class WokenMidlet extends MIDlet {
    protected void startApp() {
        String[] waiting = PushRegistry.listConnections(true);
        StringBuffer text = new StringBuffer("woken");
        for (int i = 0; i < waiting.length; i++) {
            text.append(' ').append(waiting[i]);
        }
        boolean reads = !"no".equals(getAppProperty("Woken-Reads"));
        System.out.println(text.toString() + (reads ? "" : " unread"));
        System.out.println("woken suite " + getAppProperty("MIDlet-Name"));
        for (int i = 0; reads && i < waiting.length; i++) {
            if (waiting[i].startsWith("sms://")) {
                readMessage(waiting[i]);
            } else if (waiting[i].startsWith("socket://")) {
                readLine(waiting[i]);
            }
        }
        notifyDestroyed();
    }

    private static void readMessage(String url) {
        try {
            MessageConnection c = (MessageConnection) Connector.open(url);
            TextMessage m = (TextMessage) c.receive();
            System.out.println("sms " + m.getAddress() + " " + m.getPayloadText());
            c.close();
        } catch (Exception e) {
            System.out.println("sms " + e);
        }
    }

    /** Takes the connection that woke it, reads one line and answers it. */
    private static void readLine(String url) {
        try {
            ServerSocketConnection server = (ServerSocketConnection) Connector.open(url);
            StreamConnection c = server.acceptAndOpen();
            InputStream in = c.openInputStream();
            StringBuffer line = new StringBuffer();
            for (int b = in.read(); b >= 0 && b != '\n'; b = in.read()) {
                line.append((char) b);
            }
            OutputStream out = c.openOutputStream();
            out.write(("got " + line + "\n").getBytes());
            out.close();
            in.close();
            c.close();
            server.close();
            System.out.println("socket line " + line);
        } catch (Exception e) {
            System.out.println("socket " + e);
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
