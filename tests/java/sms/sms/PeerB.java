package sms;

import harness.Check;
import harness.Test;
import java.io.InterruptedIOException;
import java.util.Timer;
import java.util.Vector;
import javax.microedition.io.Connector;
import javax.wireless.messaging.BinaryMessage;
import javax.wireless.messaging.Message;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.MessageListener;
import javax.wireless.messaging.TextMessage;

/**
 * The instance of number Texts.B: receives on port 5000 what PeerA sent and on port 5003
 * what run_sms.py made with python3-gammu (header elements in another order, an unknown
 * element, segments filed out of order, whole texts after ten that never complete), with
 * its listener told of each; then the message PeerA sent to port
 * 6000 before anybody listened there; then replies to PeerA.
 */
public final class PeerB implements Test {
    private static final String FROM_A = "sms://" + Texts.A + ":65535";
    private static final String GAMMU = "sms://+1555077:4660";

    private static final String[] FROM_GAMMU = {
        GAMMU + "|gammu says hi",
        GAMMU + "|" + Texts.ucs2(90),
        GAMMU + "|binary 100 ok",
        GAMMU + "|first whole text",
        GAMMU + "|second whole text",
    };

    private static final String[] EXPECTED = {
        FROM_A + "|hello from A",
        FROM_A + "|" + Texts.gsm(400),
        FROM_A + "|" + Texts.ucs2(100),
        FROM_A + "|" + PeerA.ESCAPED,
        FROM_A + "|binary 300 ok",
        "sms://" + Texts.A + ":5001|from a server",
    };

    private int notified;

    public void run() throws Exception {
        // Each connection's listener runs on a thread of its own, after the message is queued.
        final Object lock = new Object();
        MessageListener counter = new MessageListener() {
            public void notifyIncomingMessage(MessageConnection c) {
                synchronized (lock) {
                    notified++;
                    lock.notifyAll();
                }
            }
        };
        MessageConnection port5000 = (MessageConnection) Connector.open("sms://:5000");
        port5000.setMessageListener(counter);
        MessageConnection port5003 = (MessageConnection) Connector.open("sms://:5003");
        port5003.setMessageListener(counter);
        receiveAll(port5000, EXPECTED);
        receiveAll(port5003, FROM_GAMMU);
        synchronized (lock) {
            long end = System.currentTimeMillis() + 60000;
            while (notified < EXPECTED.length + FROM_GAMMU.length && System.currentTimeMillis() < end) {
                lock.wait(200);
            }
            Check.equal("listener calls", EXPECTED.length + FROM_GAMMU.length, notified);
        }
        port5003.close();

        MessageConnection port6000 = (MessageConnection) Connector.open("sms://:6000");
        Timer watchdog = Texts.watchdog(port6000, 120000);
        Check.equal("kept for a later listener", FROM_A + "|late", describe(port6000.receive()));
        watchdog.cancel();
        port6000.close();

        TextMessage reply = (TextMessage) port5000.newMessage("text", "sms://" + Texts.A + ":5001");
        reply.setPayloadText("reply from B");
        port5000.send(reply);
        BinaryMessage data = (BinaryMessage) port5000.newMessage("binary", "sms://" + Texts.A + ":5001");
        data.setPayloadData(Texts.bytes(200));
        port5000.send(data);
        port5000.close();
    }

    private static void receiveAll(MessageConnection c, String[] expected) throws Exception {
        Timer watchdog = Texts.watchdog(c, 240000);
        Vector got = new Vector();
        try {
            while (got.size() < expected.length) {
                got.addElement(describe(c.receive()));
            }
        } catch (InterruptedIOException e) {
            Check.fail("the watchdog ended the wait after " + got.size() + " messages");
        }
        watchdog.cancel();
        for (int i = 0; i < expected.length; i++) {
            Check.that(got.contains(expected[i]), "received " + expected[i] + " (got " + got + ")");
        }
    }

    private static String describe(Message m) {
        if (m instanceof TextMessage) {
            return m.getAddress() + "|" + ((TextMessage) m).getPayloadText();
        }
        byte[] data = ((BinaryMessage) m).getPayloadData();
        return m.getAddress() + "|binary " + data.length
                + (Texts.same(Texts.bytes(data.length), data) ? " ok" : " differs");
    }
}
