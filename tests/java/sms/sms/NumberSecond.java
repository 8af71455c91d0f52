package sms;

import harness.Check;
import harness.Test;
import java.io.IOException;
import javax.microedition.io.Connector;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

/**
 * The second instance with NumberHolder's number, started while that one listens: every
 * server it opens is refused with the error that names why; sending still works, and its
 * text goes to the first instance.
 */
public final class NumberSecond implements Test {
    public void run() throws Exception {
        int[] ports = {NumberHolder.PORT, NumberHolder.PORT + 1};
        for (int i = 0; i < ports.length; i++) {
            try {
                Connector.open("sms://:" + ports[i]).close();
                Check.fail("port " + ports[i] + " opened beside the number's reader");
            } catch (IOException e) {
                Check.equal("port " + ports[i] + " refused", "SMS number in use by another instance",
                        e.getMessage());
            }
        }
        MessageConnection c = (MessageConnection) Connector.open("sms://" + Texts.A + ":"
                + NumberHolder.PORT);
        TextMessage m = (TextMessage) c.newMessage(MessageConnection.TEXT_MESSAGE);
        m.setPayloadText(NumberHolder.STOP);
        c.send(m);
        c.close();
    }
}
