import javax.microedition.io.Connector;
import javax.microedition.io.PushRegistry;
import javax.microedition.midlet.MIDlet;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

/**
 * Started by a push: says which of its suite's connections have input waiting, reads the
 * message waiting on each SMS one, and ends.
 */
public class WokenMidlet extends MIDlet {
    protected void startApp() {
        String[] waiting = PushRegistry.listConnections(true);
        StringBuffer text = new StringBuffer("woken");
        for (int i = 0; i < waiting.length; i++) {
            text.append(' ').append(waiting[i]);
        }
        System.out.println(text.toString());
        for (int i = 0; i < waiting.length; i++) {
            if (waiting[i].startsWith("sms://")) {
                readMessage(waiting[i]);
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

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
