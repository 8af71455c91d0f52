package sms;

import harness.Check;
import harness.Test;
import java.io.InterruptedIOException;
import java.util.Timer;
import javax.microedition.io.Connector;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.MessageListener;
import javax.wireless.messaging.TextMessage;

/**
 * The receiving end of reopen_test.py. Twenty texts of three segments wait for each of two
 * ports; a receiver takes one (or three) a connection and closes it while the connection
 * holds more than it took, then opens the port again: all twenty come, in order. Then texts
 * whose sender used a reference again while an older incomplete text with it waited: each
 * comes whole from its own segments.
 */
public final class Reopen implements Test {
    static final int TEXTS = 20;
    /** Port and texts taken a connection. */
    private static final int[][] CLOSING = {{5300, 1}, {5303, 3}};
    static final int REUSED_PORT = 5310;
    private static final String[] REUSED = {"fresh 7/whole", "fresh 8/whole", "fresh 9/whole",
        "copy/whole", "fresh 11/two/three"};

    /** Counts the messages the connection has queued and lets a thread wait for a count. */
    private static final class Held implements MessageListener {
        private int count;

        public synchronized void notifyIncomingMessage(MessageConnection connection) {
            count++;
            notifyAll();
        }

        synchronized boolean await(int wanted, long ms) throws InterruptedException {
            long end = System.currentTimeMillis() + ms;
            while (count < wanted && System.currentTimeMillis() < end) {
                wait(1000);
            }
            return count >= wanted;
        }
    }

    public void run() throws Exception {
        for (int p = 0; p < CLOSING.length; p++) {
            int port = CLOSING[p][0];
            int each = CLOSING[p][1];
            int next = 0;
            while (next < TEXTS) {
                MessageConnection c = (MessageConnection) Connector.open("sms://:" + port);
                Held held = new Held();
                c.setMessageListener(held);
                // Closed only once it holds a text more than it takes (or all that are left).
                int wanted = Math.min(each + 1, TEXTS - next);
                Check.that(held.await(wanted, 60000), "port " + port + " held fewer than "
                        + wanted + " texts after text " + next);
                Timer watchdog = Texts.watchdog(c, 60000);
                try {
                    for (int k = 0; k < each && next < TEXTS; k++, next++) {
                        String text = ((TextMessage) c.receive()).getPayloadText();
                        Check.that(text.equals(text(next)), "port " + port + " received \""
                                + text + "\" for \"" + text(next) + "\"");
                    }
                } catch (InterruptedIOException e) {
                    Check.fail("port " + port + ": " + next + " of " + TEXTS + " texts came");
                    next = TEXTS;
                }
                watchdog.cancel();
                c.close();
            }
        }
        MessageConnection c = (MessageConnection) Connector.open("sms://:" + REUSED_PORT);
        Timer watchdog = Texts.watchdog(c, 60000);
        try {
            for (int i = 0; i < REUSED.length; i++) {
                String text = ((TextMessage) c.receive()).getPayloadText();
                Check.that(text.equals(REUSED[i]), "reused references: received \"" + text
                        + "\" for \"" + REUSED[i] + "\"");
            }
        } catch (InterruptedIOException e) {
            Check.fail("reused references: a text did not come");
        }
        watchdog.cancel();
        c.close();
    }

    /** The nth text of reopen_test.py, whose three segments it makes from these parts. */
    static String text(int n) {
        return "text " + n + "/one/two/three";
    }
}
