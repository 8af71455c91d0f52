package sms;

import harness.Check;
import harness.Test;
import java.io.InterruptedIOException;
import java.util.Timer;
import javax.microedition.io.Connector;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

/**
 * The first of two instances with the same number (same_number_test.py): listens on port
 * 5200, says so ("listening"), and receives the text the second instance, refused the port,
 * sends it there.
 */
public final class NumberHolder implements Test {
    static final int PORT = 5200;
    static final String STOP = "stop from the second";

    public void run() throws Exception {
        MessageConnection c = (MessageConnection) Connector.open("sms://:" + PORT);
        System.out.println("listening");
        Timer watchdog = Texts.watchdog(c, 300000);
        try {
            TextMessage m = (TextMessage) c.receive();
            Check.equal("the second instance's text", STOP, m.getPayloadText());
        } catch (InterruptedIOException e) {
            Check.fail("the second instance's text did not come");
        }
        watchdog.cancel();
        c.close();
    }
}
