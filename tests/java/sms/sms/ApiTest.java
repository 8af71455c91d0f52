package sms;

import harness.Check;
import harness.Test;
import java.io.IOException;
import java.io.InterruptedIOException;
import javax.microedition.io.Connector;
import javax.wireless.messaging.BinaryMessage;
import javax.wireless.messaging.Message;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.MessageListener;
import javax.wireless.messaging.TextMessage;

/**
 * The connection's rules, in one instance whose own number is Texts.A: what opens and what
 * not, message addresses, segment counts, send failures, and messages it sends itself: the
 * queue of eight, a listener set while messages wait, a receive that another thread's close
 * ends, and hostile listeners (Listeners).
 */
public final class ApiTest implements Test {
    public void run() throws Exception {
        opening();
        addresses();
        segments();
        sendFailures();
        queueAndListener();
        blockedReceive();
        Listeners.run();
    }

    // URL after "sms:", and what open does: "client", "server" or the exception and message.
    private static final String[][] OPENS = {
        {"//+1555002:5000", "client"},
        {"//1555002", "client"},
        {"//+12345678901234567890123456789012", "client"},
        {"//123456789012345678901234567890123", "IllegalArgumentException"},
        {"//+", "IllegalArgumentException"},
        {"//1+2", "IllegalArgumentException"},
        {"//12a", "IllegalArgumentException"},
        {"//:", "IllegalArgumentException"},
        {"//12:", "IllegalArgumentException"},
        {"//12:70000", "IllegalArgumentException"},
        {"//:70000", "IllegalArgumentException"},
        {"//:12x", "NumberFormatException: 12x"},
        {"/1234", "IllegalArgumentException"},
        {"//:2948", "SecurityException: Illegal SMS destination"},
        {"//:49999", "SecurityException: Illegal SMS destination"},
        {"//:5150", "server"},
    };

    private void opening() throws IOException {
        for (int i = 0; i < OPENS.length; i++) {
            String url = "sms:" + OPENS[i][0];
            String outcome;
            try {
                MessageConnection c = (MessageConnection) Connector.open(url);
                outcome = c.newMessage("text").getAddress() == null ? "server" : "client";
                c.close();
            } catch (RuntimeException e) {
                String name = e.getClass().getName();
                name = name.substring(name.lastIndexOf('.') + 1);
                outcome = e.getMessage() == null ? name : name + ": " + e.getMessage();
            }
            Check.equal(url, OPENS[i][1], outcome);
        }
        try {
            Connector.open("sms://+1555002", Connector.READ);
            Check.fail("a client opened to read only");
        } catch (IllegalArgumentException e) {
            Check.equal("read-only client", "Cannot only read", e.getMessage());
        }
        MessageConnection first = (MessageConnection) Connector.open("sms://:5151");
        try {
            Connector.open("sms://:5151");
            Check.fail("a port opened twice");
        } catch (IOException e) {
            Check.equal("second server on a port", "//:5151", e.getMessage());
        }
        first.close();
        first.close();
        MessageConnection again = (MessageConnection) Connector.open("sms://:5151");
        again.close();
        MessageConnection client = (MessageConnection) Connector.open("sms://+1555002");
        try {
            client.receive();
            Check.fail("a client received");
        } catch (IOException e) {
            // only servers receive
        }
        try {
            client.setMessageListener(null);
            Check.fail("a client took a listener");
        } catch (IOException e) {
            // only servers have listeners
        }
        client.close();
    }

    private void addresses() throws IOException {
        MessageConnection plain = (MessageConnection) Connector.open("sms://+1555002");
        MessageConnection ported = (MessageConnection) Connector.open("sms://+1555002:77");
        MessageConnection server = (MessageConnection) Connector.open("sms://:5152");
        Check.equal("client without port", "sms://+1555002", plain.newMessage("text").getAddress());
        Check.equal("client with port", "sms://+1555002:77", ported.newMessage("binary").getAddress());
        Check.equal("server", null, server.newMessage("text").getAddress());
        Check.equal("given address", "sms://5:6", server.newMessage("text", "sms://5:6").getAddress());
        Check.that(ported.newMessage("binary") instanceof BinaryMessage, "binary message");
        try {
            plain.newMessage("picture");
            Check.fail("a message of an unknown type");
        } catch (IllegalArgumentException e) {
            // text and binary only
        }
        plain.close();
        ported.close();
        server.close();
    }

    private static final String EURO_80;
    private static final String BACKQUOTE_70;

    static {
        StringBuffer euro = new StringBuffer();
        for (int i = 0; i < 80; i++) {
            euro.append('\u20ac');
        }
        EURO_80 = euro.toString();
        BACKQUOTE_70 = "`" + Texts.gsm(69);
    }

    private void segments() throws IOException {
        MessageConnection c = (MessageConnection) Connector.open("sms://+1555002");
        // address, text or null for binary, binary length, expected segments
        Object[][] cases = {
            {"sms://+1555002", Texts.gsm(160), null, new Integer(1)},
            {"sms://+1555002", Texts.gsm(161), null, new Integer(2)},
            {"sms://+1555002:5000", Texts.gsm(152), null, new Integer(1)},
            {"sms://+1555002:5000", Texts.gsm(153), null, new Integer(2)},
            {"sms://+1555002", EURO_80, null, new Integer(1)},
            {"sms://+1555002", EURO_80 + "x", null, new Integer(2)},
            {"sms://+1555002", BACKQUOTE_70, null, new Integer(1)},
            {"sms://+1555002", BACKQUOTE_70 + "x", null, new Integer(2)},
            {"sms://+1555002:5000", null, new Integer(133), new Integer(1)},
            {"sms://+1555002:5000", null, new Integer(134), new Integer(2)},
            {"sms://+1555002:5000", null, new Integer(127 * 255), new Integer(255)},
            {"sms://+1555002:5000", null, new Integer(127 * 255 + 1), new Integer(0)},
            {"sms://+1555002:99999", "x", null, new Integer(0)},
            {"http://x", "x", null, new Integer(0)},
        };
        for (int i = 0; i < cases.length; i++) {
            Message m;
            if (cases[i][1] != null) {
                TextMessage t = (TextMessage) c.newMessage("text", (String) cases[i][0]);
                t.setPayloadText((String) cases[i][1]);
                m = t;
            } else {
                BinaryMessage b = (BinaryMessage) c.newMessage("binary", (String) cases[i][0]);
                b.setPayloadData(new byte[((Integer) cases[i][2]).intValue()]);
                m = b;
            }
            Check.equal("segments of case " + i, ((Integer) cases[i][3]).intValue(), c.numberOfSegments(m));
        }
        c.close();
    }

    private void sendFailures() throws IOException {
        MessageConnection c = (MessageConnection) Connector.open("sms://+1555002:5000");
        MessageConnection server = (MessageConnection) Connector.open("sms://:5153");
        String[] names = {"null", "restricted port", "no number", "too long", "closed"};
        for (int i = 0; i < names.length; i++) {
            Message m = c.newMessage("text");
            ((TextMessage) m).setPayloadText("x");
            MessageConnection on = c;
            switch (i) {
                case 0: m = null; break;
                case 1: m.setAddress("sms://+1555002:2948"); break;
                case 2: m = server.newMessage("text"); break;
                case 3: ((TextMessage) m).setPayloadText(Texts.gsm(145 * 256)); break;
                default: on = (MessageConnection) Connector.open("sms://+1555002"); on.close(); break;
            }
            String thrown = "nothing";
            try {
                on.send(m);
            } catch (Exception e) {
                thrown = e.getClass().getName();
            }
            String[] expected = {"java.lang.NullPointerException", "java.lang.SecurityException",
                "java.lang.IllegalArgumentException", "java.io.IOException", "java.io.IOException"};
            Check.equal("send: " + names[i], expected[i], thrown);
        }
        c.close();
        server.close();
    }

    /** Counts its calls. */
    private static final class Counter implements MessageListener {
        int calls;

        public synchronized void notifyIncomingMessage(MessageConnection c) {
            calls++;
            notifyAll();
        }

        synchronized void await(int n, long ms) throws InterruptedException {
            long end = System.currentTimeMillis() + ms;
            while (calls < n && System.currentTimeMillis() < end) {
                wait(500);
            }
        }
    }

    private static void sendText(MessageConnection c, String address, String text) throws IOException {
        TextMessage m = (TextMessage) c.newMessage("text", address);
        m.setPayloadText(text);
        c.send(m);
    }

    /**
     * Messages are read oldest first: once a marker sent last reached its own port, those
     * sent before it reached theirs.
     */
    private static void awaitMarker(MessageConnection markers, Counter counter, int n)
            throws Exception {
        sendText(markers, "sms://" + Texts.A + ":5161", "marker");
        counter.await(n, 60000);
        Check.equal("markers", n, counter.calls);
    }

    private void queueAndListener() throws Exception {
        MessageConnection server = (MessageConnection) Connector.open("sms://:5160");
        MessageConnection markers = (MessageConnection) Connector.open("sms://:5161");
        Counter markerCount = new Counter();
        markers.setMessageListener(markerCount);
        MessageConnection client = (MessageConnection) Connector.open("sms://" + Texts.A + ":5160");
        for (int i = 0; i < 3; i++) {
            sendText(client, "sms://" + Texts.A + ":5160", "waiting " + i);
        }
        awaitMarker(markers, markerCount, 1);
        Counter counter = new Counter();
        server.setMessageListener(counter);
        Check.equal("calls for the waiting messages", 3, counter.calls);
        for (int i = 0; i < 3; i++) {
            TextMessage m = (TextMessage) server.receive();
            Check.equal("text " + i, "waiting " + i, m.getPayloadText());
            Check.equal("sender of " + i, "sms://" + Texts.A + ":65535", m.getAddress());
            Check.that(m.getTimestamp() != null, "time stamp");
        }
        BinaryMessage b = (BinaryMessage) markers.newMessage("binary", "sms://" + Texts.A + ":5160");
        b.setPayloadData(Texts.bytes(300));
        markers.send(b);
        for (int i = 0; i < 9; i++) {
            sendText(client, "sms://" + Texts.A + ":5160", "queued " + i);
        }
        awaitMarker(markers, markerCount, 2);
        Check.equal("calls for the queued messages", 3 + 8, counter.calls);
        BinaryMessage got = (BinaryMessage) server.receive();
        Check.equal("binary sender", "sms://" + Texts.A + ":5161", got.getAddress());
        Check.that(Texts.same(Texts.bytes(300), got.getPayloadData()), "300 bytes in three segments");
        for (int i = 0; i < 7; i++) {
            Check.equal("queued " + i, "queued " + i, ((TextMessage) server.receive()).getPayloadText());
        }
        server.close();
        markers.close();
        client.close();
    }

    private void blockedReceive() throws Exception {
        final MessageConnection server = (MessageConnection) Connector.open("sms://:5170");
        final String[] outcome = new String[2];
        Thread receiver = new Thread() {
            public void run() {
                for (int i = 0; i < 2; i++) {
                    try {
                        outcome[i] = ((TextMessage) server.receive()).getPayloadText();
                    } catch (InterruptedIOException e) {
                        outcome[i] = "interrupted";
                    } catch (IOException e) {
                        outcome[i] = e.toString();
                    }
                }
            }
        };
        receiver.start();
        Thread.sleep(200);
        MessageConnection client = (MessageConnection) Connector.open("sms://" + Texts.A + ":5170");
        sendText(client, "sms://" + Texts.A + ":5170", "wakes the receive");
        client.close();
        for (int i = 0; i < 600 && outcome[0] == null; i++) {
            Thread.sleep(100);
        }
        server.close();
        receiver.join();
        Check.equal("blocked receive", "wakes the receive", outcome[0]);
        Check.equal("receive when closed", "interrupted", outcome[1]);
    }
}
