package ends;

import java.io.InterruptedIOException;
import java.util.Timer;
import java.util.TimerTask;
import javax.microedition.io.Connector;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

/**
 * Forty texts to the program's own port, sent before it listens there; then a receiver
 * slower than the receiving (it begins after all have arrived, as a receiver taking 300 ms
 * a message would fall behind), which must get every one of them, in order. The server
 * connection is closed before main returns.
 *
 * args[0]: the instance's own number.
 */
public final class Sms {
    private static final int COUNT = 40;

    private Sms() {
    }

    public static void main(String[] args) throws Exception {
        MessageConnection client = (MessageConnection) Connector.open("sms://" + args[0] + ":5000");
        for (int i = 0; i < COUNT; i++) {
            TextMessage m = (TextMessage) client.newMessage(MessageConnection.TEXT_MESSAGE);
            m.setPayloadText("text " + i);
            client.send(m);
        }
        client.close();
        final MessageConnection server = (MessageConnection) Connector.open("sms://:5000");
        // The receiving thread has all it can take by then.
        Thread.sleep(1500);
        Timer watchdog = new Timer();
        watchdog.schedule(new TimerTask() {
            public void run() {
                try {
                    server.close();
                } catch (Exception e) {
                    // the receive ends all the same
                }
            }
        }, 120000);
        int received = 0;
        String order = "in order";
        try {
            while (received < COUNT) {
                TextMessage m = (TextMessage) server.receive();
                if (!m.getPayloadText().equals("text " + received)) {
                    order = "out of order at " + received + ": " + m.getPayloadText();
                }
                received++;
            }
        } catch (InterruptedIOException e) {
            // the watchdog closed the connection
        }
        watchdog.cancel();
        server.close();
        System.out.println("received " + received + " of " + COUNT + ", " + order);
    }
}
