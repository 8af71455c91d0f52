package sms;

import harness.Check;
import harness.Test;
import java.util.Timer;
import javax.microedition.io.Connector;
import javax.wireless.messaging.BinaryMessage;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.TextMessage;

/**
 * The instance of number Texts.A: sends PeerB its messages (short, long, UCS-2, escaped GSM,
 * binary in three segments, one without a port, one from a server's port, one to a port
 * PeerB opens only later), sends the same to a number no instance reads (run_sms.py decodes
 * those with python3-gammu), then receives PeerB's replies.
 */
public final class PeerA implements Test {
    static final String ESCAPED = "curly {braces} and [brackets] cost \u20ac2 ^~|\\";

    public void run() throws Exception {
        MessageConnection server = (MessageConnection) Connector.open("sms://:5001");
        MessageConnection late = (MessageConnection) Connector.open("sms://" + Texts.B + ":6000");
        sendText(late, "late");
        late.close();
        sendSet(Texts.B, server);
        sendSet(Texts.NOBODY, server);
        Timer watchdog = Texts.watchdog(server, 240000);
        TextMessage reply = (TextMessage) server.receive();
        Check.equal("reply", "reply from B", reply.getPayloadText());
        Check.equal("reply's sender", "sms://" + Texts.B + ":5000", reply.getAddress());
        BinaryMessage data = (BinaryMessage) server.receive();
        Check.that(Texts.same(Texts.bytes(200), data.getPayloadData()), "200 bytes from B");
        watchdog.cancel();
        server.close();
    }

    private static void sendSet(String number, MessageConnection server) throws Exception {
        MessageConnection c = (MessageConnection) Connector.open("sms://" + number + ":5000");
        sendText(c, "hello from A");
        sendText(c, Texts.gsm(400));
        sendText(c, Texts.ucs2(100));
        sendText(c, ESCAPED);
        BinaryMessage b = (BinaryMessage) c.newMessage("binary");
        b.setPayloadData(Texts.bytes(300));
        Check.equal("binary segments", 3, c.numberOfSegments(b));
        c.send(b);
        c.close();
        MessageConnection plain = (MessageConnection) Connector.open("sms://" + number);
        sendText(plain, "plain from A");
        plain.close();
        TextMessage m = (TextMessage) server.newMessage("text", "sms://" + number + ":5000");
        m.setPayloadText("from a server");
        server.send(m);
    }

    static void sendText(MessageConnection c, String text) throws Exception {
        TextMessage m = (TextMessage) c.newMessage("text");
        m.setPayloadText(text);
        c.send(m);
    }
}
