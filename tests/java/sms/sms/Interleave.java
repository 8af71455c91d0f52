package sms;

import harness.Check;
import harness.Test;
import java.io.InterruptedIOException;
import java.util.Timer;
import javax.microedition.io.Connector;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

/**
 * The receiving end of interleave_test.py: on each of its ports twenty texts of three
 * segments come, with lone first segments of texts from other senders between the first and
 * the second segment of each. Every one of the twenty must arrive whole, on every port at
 * once, taken as fast as they come.
 */
public final class Interleave implements Test {
    /** The ports interleave_test.py writes to, each with its own number of foreign segments. */
    private static final int[] PORTS = {5201, 5207, 5209, 5220};
    static final int TEXTS = 20;

    public void run() throws Exception {
        MessageConnection[] connections = new MessageConnection[PORTS.length];
        for (int p = 0; p < PORTS.length; p++) {
            connections[p] = (MessageConnection) Connector.open("sms://:" + PORTS[p]);
        }
        for (int p = 0; p < PORTS.length; p++) {
            boolean[] got = new boolean[TEXTS];
            Timer watchdog = Texts.watchdog(connections[p], 60000);
            int count = 0;
            try {
                while (count < TEXTS) {
                    String text = ((TextMessage) connections[p].receive()).getPayloadText();
                    int slash = text.indexOf('/');
                    Check.that(text.startsWith("text ") && slash > 0
                            && text.substring(slash).equals("/one/two/three"),
                            "port " + PORTS[p] + " received " + text);
                    int n = Integer.parseInt(text.substring("text ".length(), slash));
                    Check.that(!got[n], "port " + PORTS[p] + ": text " + n + " came twice");
                    got[n] = true;
                    count++;
                }
            } catch (InterruptedIOException e) {
                Check.fail("port " + PORTS[p] + ": " + count + " of " + TEXTS + " texts came");
            }
            watchdog.cancel();
            connections[p].close();
        }
    }
}
