package sms;

import com.vorx.midp.CallbackLane;
import harness.Check;
import java.io.IOException;
import javax.microedition.io.Connector;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.MessageListener;
import javax.wireless.messaging.TextMessage;

/**
 * Message listeners as a hostile MIDlet writes them, in the instance whose number is Texts.A:
 * one that blocks holds up only its own connection (another hears of and receives every one
 * of twenty texts meanwhile), one that throws goes on being called, one that closes its own
 * connection leaves its texts for the next one on the port, seventy that block at once (more
 * than the thread table holds) are all called once they may return, and connections opened
 * and closed by the hundred leave no thread behind.
 */
final class Listeners {
    private Listeners() {
    }

    /** Counts its calls; blocks in each while shut. */
    private static final class Gate implements MessageListener {
        private boolean shut = true;
        int calls;

        public synchronized void notifyIncomingMessage(MessageConnection c) {
            calls++;
            notifyAll();
            while (shut) {
                try {
                    wait();
                } catch (InterruptedException e) {
                    // waits on
                }
            }
        }

        synchronized void open() {
            shut = false;
            notifyAll();
        }

        synchronized boolean await(int n) throws InterruptedException {
            long end = System.currentTimeMillis() + 60000;
            while (calls < n && System.currentTimeMillis() < end) {
                wait(500);
            }
            return calls >= n;
        }
    }

    static void run() throws Exception {
        MessageConnection client = (MessageConnection) Connector.open("sms://" + Texts.A);
        try {
            blockedBesideAnother(client);
            throwingAndClosing(client);
            moreBlockedThanThreads(client);
            openedAndClosed(client);
        } finally {
            client.close();
        }
    }

    private static void send(MessageConnection client, int port, String text) throws IOException {
        TextMessage m = (TextMessage) client.newMessage("text", "sms://" + Texts.A + ":" + port);
        m.setPayloadText(text);
        client.send(m);
    }

    private static void blockedBesideAnother(MessageConnection client) throws Exception {
        MessageConnection stuck = (MessageConnection) Connector.open("sms://:5180");
        MessageConnection other = (MessageConnection) Connector.open("sms://:5181");
        Gate gate = new Gate();
        try {
            stuck.setMessageListener(gate);
            Gate free = new Gate();
            free.open();
            other.setMessageListener(free);
            send(client, 5180, "held");
            Check.that(gate.await(1), "the blocking listener was called");
            send(client, 5180, "held too");
            for (int i = 0; i < 20; i++) {
                send(client, 5181, "beside " + i);
            }
            for (int i = 0; i < 20; i++) {
                if (!free.await(i + 1)) {
                    Check.fail("texts heard of beside a blocked listener: " + free.calls + " of 20");
                    break;
                }
                Check.equal("beside " + i, "beside " + i,
                        ((TextMessage) other.receive()).getPayloadText());
            }
            Check.equal("calls of the blocked listener meanwhile", 1, gate.calls);
        } finally {
            gate.open();
        }
        Check.that(gate.await(2), "the blocked listener heard of its second text once it returned");
        Check.equal("held", "held", ((TextMessage) stuck.receive()).getPayloadText());
        Check.equal("held too", "held too", ((TextMessage) stuck.receive()).getPayloadText());
        stuck.close();
        other.close();
    }

    private static void throwingAndClosing(MessageConnection client) throws Exception {
        MessageConnection throwing = (MessageConnection) Connector.open("sms://:5182");
        final int[] thrown = new int[1];
        throwing.setMessageListener(new MessageListener() {
            public void notifyIncomingMessage(MessageConnection c) {
                synchronized (thrown) {
                    thrown[0]++;
                    thrown.notifyAll();
                }
                throw new RuntimeException("a listener that fails");
            }
        });
        final MessageConnection closing = (MessageConnection) Connector.open("sms://:5183");
        final String[] closed = new String[1];
        closing.setMessageListener(new MessageListener() {
            public void notifyIncomingMessage(MessageConnection c) {
                try {
                    c.close();
                    closed[0] = "closed";
                } catch (Throwable t) {
                    closed[0] = t.toString();
                }
            }
        });
        send(client, 5183, "closes");
        send(client, 5183, "left for the next");
        for (int i = 0; i < 3; i++) {
            send(client, 5182, "throws " + i);
        }
        synchronized (thrown) {
            long end = System.currentTimeMillis() + 60000;
            while (thrown[0] < 3 && System.currentTimeMillis() < end) {
                thrown.wait(500);
            }
        }
        Check.equal("calls of a listener that throws", 3, thrown[0]);
        for (int i = 0; i < 3; i++) {
            Check.equal("after a throw", "throws " + i, ((TextMessage) throwing.receive()).getPayloadText());
        }
        throwing.close();
        for (int i = 0; i < 600 && closed[0] == null; i++) {
            Thread.sleep(100);
        }
        Check.equal("a listener closing its own connection", "closed", closed[0]);
        MessageConnection next = (MessageConnection) Connector.open("sms://:5183");
        Check.equal("first text after the close", "closes", ((TextMessage) next.receive()).getPayloadText());
        Check.equal("second text after the close", "left for the next",
                ((TextMessage) next.receive()).getPayloadText());
        next.close();
    }

    /**
     * Seventy listeners that block at once want more threads than the runtime has: every one
     * is called, those without a thread as soon as one comes free.
     */
    private static void moreBlockedThanThreads(MessageConnection client) throws Exception {
        int n = 70;
        MessageConnection[] servers = new MessageConnection[n];
        Gate[] gates = new Gate[n];
        for (int i = 0; i < n; i++) {
            servers[i] = (MessageConnection) Connector.open("sms://:" + (5200 + i));
            gates[i] = new Gate();
            servers[i].setMessageListener(gates[i]);
            send(client, 5200 + i, "blocks " + i);
        }
        // Some listeners are inside their call, the rest wait for a thread; then all may go.
        Check.that(gates[0].await(1), "the first blocking listener was called");
        for (int i = 0; i < n; i++) {
            gates[i].open();
        }
        for (int i = 0; i < n; i++) {
            Check.that(gates[i].await(1), "listener " + i + " of " + n + " called");
            Check.equal("text " + i, "blocks " + i, ((TextMessage) servers[i].receive()).getPayloadText());
            servers[i].close();
        }
        awaitNoWorkers("after seventy blocked listeners");
    }

    /** Connections opened and closed by the hundred, some with calls owed: no thread stays. */
    private static void openedAndClosed(MessageConnection client) throws Exception {
        for (int i = 0; i < 1000; i++) {
            MessageConnection c = (MessageConnection) Connector.open("sms://:5190");
            c.setMessageListener(new Gate());
            c.close();
        }
        for (int i = 0; i < 50; i++) {
            MessageConnection c = (MessageConnection) Connector.open("sms://:5191");
            Gate gate = new Gate();
            gate.open();
            c.setMessageListener(gate);
            send(client, 5191, "cycle " + i);
            Check.that(gate.await(1), "cycle " + i + " heard of its text");
            Check.equal("cycle " + i, "cycle " + i, ((TextMessage) c.receive()).getPayloadText());
            c.close();
        }
        awaitNoWorkers("after connections opened and closed");
    }

    private static void awaitNoWorkers(String when) throws InterruptedException {
        for (int i = 0; i < 600 && CallbackLane.workers() > 0; i++) {
            Thread.sleep(100);
        }
        Check.equal("listener threads " + when, 0, CallbackLane.workers());
    }
}
