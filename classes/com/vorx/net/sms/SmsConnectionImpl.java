package com.vorx.net.sms;

import com.vorx.ams.CommandOutput;
import com.vorx.ams.session.PushDispatcher;
import com.vorx.ams.session.Scheduler;
import com.vorx.io.DataStreamBase;
import com.vorx.midp.CallbackLane;
import com.vorx.midp.MIDletMap;
import com.vorx.net.ProtocolHandler;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;
import java.io.OutputStream;
import java.util.Enumeration;
import java.util.Hashtable;
import javax.microedition.io.Connection;
import javax.microedition.io.Connector;
import javax.wireless.messaging.BinaryMessage;
import javax.wireless.messaging.Message;
import javax.wireless.messaging.MessageConnection;
import javax.wireless.messaging.MessageListener;
import javax.wireless.messaging.TextMessage;

/**
 * The "sms" handler. "sms://number[:port]" opens a client that sends to the number;
 * "sms://:port" a server that listens on the port, keeps up to eight received messages and
 * tells its listener about each, and can send as well (from its port). While eight wait,
 * further messages for the port stay in the inbox until receive takes one. Messages of
 * several segments are put together first: each incomplete one waits ten minutes at most,
 * a sender has at most eight waiting and all senders together sixteen. A sender's ninth
 * takes the place of its own that arrived first; when sixteen wait, a new one takes the place
 * of the first arrived of the sender with the most waiting. So messages whose segments all
 * come are not lost to those whose segments never come, and no sender pushes out another's
 * while it has fewer waiting. Every dropped message is counted on the debug output. A
 * segment never joins a waiting message it does not fit (another total or type, a different
 * segment in its slot): the reference was used again, and the older message is dropped.
 * What the connection holds stays in the inbox until a receive takes it; closing gives it
 * back, for the next connection on the port or the suite push launches for it.
 */
public class SmsConnectionImpl extends DataStreamBase implements ProtocolHandler, MessageConnection {
    private static final int QUEUE = 8;
    /** Incomplete messages one sender may have waiting, and all senders together. */
    private static final int MAX_PARTIALS_PER_SENDER = 8;
    private static final int MAX_PARTIALS = 16;
    /** How long an incomplete message waits for the rest of its segments. */
    private static final long PARTIAL_LIFETIME_MS = 10 * 60 * 1000L;
    private static final int RECEIVE_WAIT_MS = 60000;
    /** One send at a time in the runtime; a lock no suite can take. */
    private static final Object SENDING = new Object();


    /** Ports of the network's own services: nobody listens or sends there. */
    private static final int[] RESTRICTED_PORTS = {
        2805, 2923, 2948, 2949, 5502, 5503, 5508, 5511, 5512, 9200, 9201, 9202, 9203, 9207,
        49996, 49999,
    };

    /** The GSM 7-bit default alphabet, code by code (27, the escape, reads as a blank). */
    private static final String GSM_DEFAULT =
            "@\u00a3$\u00a5\u00e8\u00e9\u00f9\u00ec\u00f2\u00c7\n\u00d8\u00f8\r\u00c5\u00e5"
            + "\u0394_\u03a6\u0393\u039b\u03a9\u03a0\u03a8\u03a3\u0398\u039e \u00c6\u00e6\u00df\u00c9"
            + " !\"#\u00a4%&'()*+,-./0123456789:;<=>?"
            + "\u00a1ABCDEFGHIJKLMNOPQRSTUVWXYZ\u00c4\u00d6\u00d1\u00dc\u00a7"
            + "\u00bfabcdefghijklmnopqrstuvwxyz\u00e4\u00f6\u00f1\u00fc\u00e0";
    /** Characters that have a code of their own in the default alphabet as sent here. */
    private static final String GSM_SINGLE = "@_\u00a3\u00a5\u00a7\u00bf\u00c4\u00c5\u00c6\u00c7"
            + "\u00c9\u00d1\u00d6\u00d8\u00dc\u00df\u00e0\u00e4\u00e5\u00e6\u00e8\u00e9\u00ec\u00f1"
            + "\u00f2\u00f6\u00f8\u00f9\u00fc\u0393\u0394\u0398\u039b\u039e\u03a0\u03a3\u03a6\u03a8"
            + "\u03a9\n\r";
    /** The extension table: code and character in pairs. */
    private static final String GSM_EXTENSION = "\u0014^\u0028{\u0029}\u002f\\\u003c[\u003d~\u003e]\u0040|\u0065\u20ac";

    SmsConnectionImpl next;
    byte open;
    byte server;
    String number;
    int listenPort = -1;
    int registeredSigned = -1;
    int clientPort = -1;
    MessageListener listener;
    Message[] queue;
    /** The inbox's claims on each queued message's segments. */
    int[][] queueClaims;
    Hashtable partials;
    int head;
    int tail;
    byte ready = 1;
    /** Incomplete messages that ever began to wait here: the arrival number of the next. */
    long arrivals;
    /** Messages this connection dropped. */
    int dropped;
    /**
     * The listener's calls for messages that arrived, on the connection's own lane: the
     * receiver thread serves every connection and never runs a suite's code, so a listener
     * that blocks holds up only its own connection's calls.
     */
    private CallbackLane lane;
    /** Listener calls owed (under the queue's lock): the lane runs them while any are. */
    private int callsOwed;

    public void checkUrl(String rest, int mode) {
        parse(rest, mode);
    }

    public Connection openPrim(String rest, int mode, boolean timeouts) throws IOException {
        open(rest, mode, timeouts);
        return this;
    }

    void open(String rest, int mode, boolean timeouts) throws IOException {
        if (ready == 0) {
            throw new IOException("SMS system not ready");
        }
        int port = parse(rest, mode);
        if (port >= 0) {
            PushDispatcher.checkOwner("sms://:" + port);
            // Ready for messages before the receiver thread can find it: one it handed over
            // between the registration and these fields would be taken from the inbox and lost.
            queue = new Message[QUEUE];
            queueClaims = new int[QUEUE][];
            lane = new CallbackLane(MIDletMap.getCurrent());
            partials = new Hashtable(16);
            server = 1;
            open = 1;
            boolean registered = false;
            try {
                registered = SmsReceiverThread.register(this, port);
            } finally {
                if (!registered) {
                    open = 0;
                    server = 0;
                }
            }
            if (!registered) {
                throw new IOException(rest);
            }
        }
        open = 1;
    }

    /**
     * The port a server URL ("//:port") listens on, or -1 for a client URL, after the checks
     * of open; a push registration of the port is checked with it.
     */
    public static int serverPort(String rest) {
        return new SmsConnectionImpl().parse(rest, Connector.READ_WRITE);
    }

    /**
     * The checks of the URL and the mode: answers the port of a server URL ("//:port"), or -1
     * for a client URL, whose number and port it takes.
     */
    private int parse(String rest, int mode) {
        if (rest.length() <= 2 || !rest.startsWith("//")) {
            throw new IllegalArgumentException();
        }
        int colon = rest.indexOf(':');
        boolean portFollows = colon >= 0 && colon < rest.length() - 1;
        int listen = -1;
        if (colon == 2 && portFollows) {
            listen = Integer.parseInt(rest.substring(3));
            if (listen < 0 || listen > 65535) {
                throw new IllegalArgumentException();
            }
            if (isRestricted(listen)) {
                throw new SecurityException("Illegal SMS destination");
            }
        } else if (colon > 2 && portFollows) {
            number = checkNumber(rest.substring(2, colon));
            int port = Integer.parseInt(rest.substring(colon + 1));
            if (port < 0 || port > 65535) {
                throw new IllegalArgumentException();
            }
            clientPort = port;
        } else if (colon < 0) {
            number = checkNumber(rest.substring(2));
            clientPort = -1;
        } else {
            throw new IllegalArgumentException();
        }
        if (listen < 0 && mode == Connector.READ) {
            throw new IllegalArgumentException("Cannot only read");
        }
        return listen;
    }

    /** An optional '+' at the front, then one to 32 decimal digits; the text itself. */
    static String checkNumber(String text) {
        int start = text.length() > 0 && text.charAt(0) == '+' ? 1 : 0;
        int digits = text.length() - start;
        if (digits == 0 || digits > 32) {
            throw new IllegalArgumentException();
        }
        for (int i = start; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c < '0' || c > '9') {
                throw new IllegalArgumentException();
            }
        }
        return text;
    }

    private static boolean isRestricted(int port) {
        for (int i = 0; i < RESTRICTED_PORTS.length; i++) {
            if (RESTRICTED_PORTS[i] == port) {
                return true;
            }
        }
        return false;
    }

    public Message newMessage(String type) {
        SmsMessageBase message = create(type);
        if (server == 0) {
            message.number = number;
            message.port = clientPort;
            message.address = message.buildAddress();
        }
        return message;
    }

    public Message newMessage(String type, String address) {
        SmsMessageBase message = create(type);
        message.setAddress(address);
        return message;
    }

    private static SmsMessageBase create(String type) {
        if (TEXT_MESSAGE.equals(type)) {
            return new SmsTextMessage();
        }
        if (BINARY_MESSAGE.equals(type)) {
            return new SmsBinaryMessage();
        }
        throw new IllegalArgumentException();
    }

    /** Segments the message needs; 0 for a bad address, another class or more than 255. */
    public int numberOfSegments(Message message) {
        if (!(message instanceof SmsTextMessage) && !(message instanceof SmsBinaryMessage)) {
            return 0;
        }
        SmsMessageBase base = (SmsMessageBase) message;
        try {
            base.parseAddress();
        } catch (IllegalArgumentException e) {
            return 0;
        }
        int units;
        int bitsPerUnit;
        if (message instanceof SmsTextMessage) {
            String text = ((SmsTextMessage) message).text;
            if (text == null) {
                text = "";
            }
            int septets = gsmSeptetCount(text);
            units = septets >= 0 ? septets : text.length();
            bitsPerUnit = septets >= 0 ? 7 : 16;
        } else {
            byte[] data = ((SmsBinaryMessage) message).data;
            units = data == null ? 0 : data.length;
            bitsPerUnit = 8;
        }
        int capacity = base.port >= 0 ? 1068 : 1120;
        if (units * bitsPerUnit <= capacity) {
            return 1;
        }
        int per = (capacity - 52) / bitsPerUnit;
        int segments = (units + per - 1) / per;
        return segments > 255 ? 0 : segments;
    }

    /**
     * The septets of a text in the GSM 7-bit default alphabet (characters of the extension
     * table count two); -1 when a character has no code there.
     */
    static int gsmSeptetCount(String text) {
        int count = 0;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if ((c >= ' ' && c <= 'Z') || (c >= 'a' && c <= 'z') || GSM_SINGLE.indexOf(c) >= 0) {
                count++;
            } else if (extensionIndex(c) >= 0) {
                count += 2;
            } else {
                return -1;
            }
        }
        return count;
    }

    /** The index of the character among the extension table's characters, or -1. */
    private static int extensionIndex(char c) {
        for (int i = 1; i < GSM_EXTENSION.length(); i += 2) {
            if (GSM_EXTENSION.charAt(i) == c) {
                return i;
            }
        }
        return -1;
    }

    public void send(Message message) throws IOException, InterruptedIOException {
        if (open == 0) {
            throw new IOException();
        }
        if (message == null) {
            throw new NullPointerException();
        }
        SmsMessageBase base;
        if (message instanceof SmsTextMessage || message instanceof SmsBinaryMessage) {
            base = (SmsMessageBase) message;
        } else {
            throw new IllegalArgumentException();
        }
        base.timestamp = new java.util.Date();
        base.parseAddress();
        if (base.number == null) {
            throw new IllegalArgumentException();
        }
        if (numberOfSegments(message) == 0) {
            throw new IOException();
        }
        if (isRestricted(base.port)) {
            throw new SecurityException();
        }
        Scheduler.checkPermission("javax.wireless.messaging.sms.send", base.number);
        int result;
        synchronized (SENDING) {
            if (message instanceof SmsTextMessage) {
                String text = ((SmsTextMessage) message).text;
                if (text == null) {
                    text = "";
                }
                int encoding = gsmSeptetCount(text) >= 0 ? SmsCodes.ENCODING_GSM : SmsCodes.ENCODING_UCS_2;
                result = sendText(base.number, listenPort, base.port, encoding, text);
            } else {
                byte[] data = ((SmsBinaryMessage) message).data;
                if (data == null) {
                    data = new byte[0];
                }
                result = sendBinary(base.number, listenPort, base.port, SmsCodes.ENCODING_BINARY, data, data.length);
            }
        }
        if (result <= 0) {
            throw new IOException();
        }
    }

    public Message receive() throws IOException, InterruptedIOException {
        if (server == 0 || open == 0) {
            throw new IOException();
        }
        checkReceivePermission(listenPort);
        synchronized (queue) {
            while (head == tail) {
                if (open == 0) {
                    throw new InterruptedIOException();
                }
                try {
                    queue.wait(RECEIVE_WAIT_MS);
                } catch (InterruptedException e) {
                    // waits on
                }
            }
            Message message = queue[tail % QUEUE];
            queue[tail % QUEUE] = null;
            SmsReceiverThread.take(queueClaims[tail % QUEUE]);
            queueClaims[tail % QUEUE] = null;
            if (head == tail + QUEUE) {
                SmsReceiverThread.releasePort(listenPort);
            }
            tail++;
            return message;
        }
    }

    /**
     * Receiving is the Messaging group's, which the open of this server connection asked
     * about already (Connector.sms): one open, one question. A level that refuses still
     * refuses; one that grants needs no question.
     */
    private void checkReceivePermission(int port) {
        String permission = "javax.wireless.messaging.sms.receive";
        if (server == 1 && Scheduler.permissionStatus(permission) == -1) {
            return;
        }
        Scheduler.checkPermission(permission, "sms://:" + port);
    }

    public void setMessageListener(MessageListener listener) throws IOException {
        if (open == 0 || server == 0) {
            throw new IOException();
        }
        checkReceivePermission(listenPort);
        this.listener = listener;
        if (listener != null) {
            int waiting;
            synchronized (queue) {
                waiting = head - tail;
            }
            // Outside the queue's lock, which the receiver thread waits for.
            try {
                for (int i = waiting; i > 0; i--) {
                    listener.notifyIncomingMessage(this);
                }
            } catch (Throwable e) {
                // the remaining calls are skipped
            }
        }
    }

    /**
     * One segment from the receiver thread. A closed connection, or one without room for the
     * message it completes, gives it back to the inbox. The listener hears of a message on
     * the connection's lane, never on the receiver thread.
     */
    void deliver(SmsSegmentAssembly segment) {
        if (!queueSegment(segment)) {
            return;
        }
        boolean first;
        synchronized (queue) {
            if (listener == null || open == 0) {
                return;
            }
            first = callsOwed++ == 0;
        }
        if (first) {
            lane.post(new Runnable() {
                public void run() {
                    callListener();
                }
            });
        }
    }

    /** On the lane: one call of the listener for each message owed, outside every lock. */
    private void callListener() {
        for (;;) {
            MessageListener current;
            synchronized (queue) {
                if (callsOwed == 0) {
                    return;
                }
                callsOwed--;
                current = listener;
                if (open == 0) {
                    callsOwed = 0;
                    return;
                }
            }
            if (current != null) {
                try {
                    current.notifyIncomingMessage(this);
                } catch (Throwable e) {
                    // a listener's failure stays its own
                }
            }
        }
    }

    /** Takes the segment in; true when it completed a message that was queued. */
    private boolean queueSegment(SmsSegmentAssembly segment) {
        synchronized (queue) {
            if (open == 0) {
                SmsReceiverThread.giveBack(segment.claims);
                return false;
            }
            long now = System.currentTimeMillis();
            dropExpired(now - PARTIAL_LIFETIME_MS);
            if (segment.bad != 0) {
                drop(segment, "a segment outside its message");
                return false;
            }
            SmsSegmentAssembly assembly = (SmsSegmentAssembly) partials.get(segment);
            if (assembly != null && !assembly.takes(segment)) {
                partials.remove(assembly);
                drop(assembly, "a later message used its reference");
                assembly = null;
            }
            if (assembly != null) {
                int copy = assembly.merge(segment);
                if (copy != 0) {
                    SmsReceiverThread.take(new int[] {copy});
                }
            } else {
                assembly = segment;
            }
            if (!assembly.isComplete()) {
                if (assembly == segment) {
                    SmsSegmentAssembly pushedOut = pushedOutBy(assembly);
                    if (pushedOut != null) {
                        partials.remove(pushedOut);
                        drop(pushedOut, "pushed out by later ones");
                    }
                    assembly.firstCame = now;
                    assembly.arrival = arrivals++;
                    partials.put(assembly, assembly);
                }
                return false;
            }
            if (assembly != segment) {
                partials.remove(assembly);
            }
            if (head == tail + QUEUE) {
                // Its segments are received again once receive made room.
                SmsReceiverThread.giveBack(assembly.claims);
                return false;
            }
            SmsMessageBase message;
            if (assembly.type == SmsCodes.TYPE_BINARY) {
                SmsBinaryMessage binary = new SmsBinaryMessage();
                binary.initFrom(assembly);
                message = binary;
            } else {
                SmsTextMessage text = new SmsTextMessage();
                text.initFrom(assembly);
                message = text;
            }
            queue[head % QUEUE] = message;
            queueClaims[head % QUEUE] = assembly.claims;
            head++;
            if (head == tail + QUEUE) {
                // Nothing more is taken from the inbox for this port until receive makes room.
                SmsReceiverThread.holdPort(listenPort);
            }
            queue.notifyAll();
            return true;
        }
    }

    /** Drops the incomplete messages whose first segment came before the time. */
    private void dropExpired(long before) {
        SmsSegmentAssembly first = firstArrived(null, false);
        while (first != null && first.firstCame < before) {
            partials.remove(first);
            drop(first, "the rest did not come in time");
            first = firstArrived(null, false);
        }
    }

    /**
     * The incomplete message that has to go before a new one can wait: the first arrived of
     * the new one's sender when that sender has its full share waiting; else, when all
     * senders together have theirs, the first arrived of the sender with the most waiting;
     * else none.
     */
    private SmsSegmentAssembly pushedOutBy(SmsSegmentAssembly newcomer) {
        if (waitingFrom(newcomer.number) >= MAX_PARTIALS_PER_SENDER) {
            return firstArrived(newcomer.number, true);
        }
        if (partials.size() < MAX_PARTIALS) {
            return null;
        }
        SmsSegmentAssembly victim = null;
        int most = 0;
        for (Enumeration e = partials.elements(); e.hasMoreElements(); ) {
            SmsSegmentAssembly a = (SmsSegmentAssembly) e.nextElement();
            int waiting = waitingFrom(a.number);
            if (waiting > most || waiting == most && a.arrival < victim.arrival) {
                victim = a;
                most = waiting;
            }
        }
        return victim;
    }

    private int waitingFrom(String sender) {
        int count = 0;
        for (Enumeration e = partials.elements(); e.hasMoreElements(); ) {
            if (sameSender(((SmsSegmentAssembly) e.nextElement()).number, sender)) {
                count++;
            }
        }
        return count;
    }

    /** The incomplete message that arrived first, of the sender or of any. */
    private SmsSegmentAssembly firstArrived(String sender, boolean ofSender) {
        SmsSegmentAssembly first = null;
        for (Enumeration e = partials.elements(); e.hasMoreElements(); ) {
            SmsSegmentAssembly a = (SmsSegmentAssembly) e.nextElement();
            if ((!ofSender || sameSender(a.number, sender))
                    && (first == null || a.arrival < first.arrival)) {
                first = a;
            }
        }
        return first;
    }

    private static boolean sameSender(String a, String b) {
        return a == null ? b == null : a.equals(b);
    }

    /** The message leaves the inbox, counted. */
    private void drop(SmsSegmentAssembly a, String why) {
        SmsReceiverThread.take(a.claims);
        dropped++;
        CommandOutput.console("SMS port " + listenPort + ": dropped the message " + a.reference
                + " from " + CommandOutput.oneLine(String.valueOf(a.number)) + " (" + a.received
                + " of " + a.total + " segments): " + why + "; " + dropped
                + " dropped here so far");
    }

    /** Two bytes a character, low byte first; an odd last byte is left out. */
    static String decodeUtf16Le(byte[] data) {
        char[] chars = new char[data.length / 2];
        for (int i = 0; i < chars.length; i++) {
            chars[i] = (char) ((data[2 * i] & 0xff) | (data[2 * i + 1] & 0xff) << 8);
        }
        return new String(chars);
    }

    /**
     * One unpacked GSM 7-bit code a byte; 27 escapes into the extension table, where a code
     * outside it reads as '*' and an escape at the end as nothing.
     */
    static String decodeGsm(byte[] data) {
        StringBuffer text = new StringBuffer(data.length);
        for (int i = 0; i < data.length; i++) {
            int code = data[i] & 0x7f;
            if (code != 27) {
                text.append(GSM_DEFAULT.charAt(code));
                continue;
            }
            if (++i == data.length) {
                break;
            }
            int escaped = data[i] & 0x7f;
            char c = '*';
            for (int j = 0; j < GSM_EXTENSION.length(); j += 2) {
                if (GSM_EXTENSION.charAt(j) == escaped) {
                    c = GSM_EXTENSION.charAt(j + 1);
                }
            }
            text.append(c);
        }
        return text.toString();
    }

    /**
     * A server gives what it holds back to the inbox, in its place: queued messages and
     * incomplete ones come again to the next connection on the port.
     */
    public void close() throws IOException {
        if (server == 0) {
            open = 0;
            return;
        }
        synchronized (queue) {
            if (open == 0) {
                return;
            }
            open = 0;
            callsOwed = 0;
            SmsReceiverThread.unregister(this);
            for (; tail != head; tail++) {
                queue[tail % QUEUE] = null;
                SmsReceiverThread.giveBack(queueClaims[tail % QUEUE]);
                queueClaims[tail % QUEUE] = null;
            }
            for (Enumeration e = partials.elements(); e.hasMoreElements(); ) {
                SmsReceiverThread.giveBack(((SmsSegmentAssembly) e.nextElement()).claims);
            }
            partials.clear();
            queue.notifyAll();
        }
    }

    public InputStream openInputStream() throws IOException {
        throw new RuntimeException("No openInputStream");
    }

    public OutputStream openOutputStream() throws IOException {
        throw new RuntimeException("No openOutputStream");
    }

    public DataInputStream openDataInputStream() throws IOException {
        return new DataInputStream(openInputStream());
    }

    public DataOutputStream openDataOutputStream() throws IOException {
        return new DataOutputStream(openOutputStream());
    }

    private static native int sendText(String number, int sourcePort, int destinationPort,
            int encoding, String text);

    private static native int sendBinary(String number, int sourcePort, int destinationPort,
            int encoding, byte[] data, int length);
}
