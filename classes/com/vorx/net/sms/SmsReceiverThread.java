package com.vorx.net.sms;

import com.vorx.ams.session.Scheduler;
import com.vorx.vm.KNISupport;
import java.io.IOException;
import java.util.Date;

/**
 * The one thread that takes received messages from the natives and hands each to the
 * server connection listening on its destination port, and the list of those connections.
 * The natives fill the fields below for one message at a time. A message handed over stays
 * in the inbox, named by its claim, until its connection takes it (a suite received it, or
 * the connection dropped it with a counted line) or gives it back (the connection closed
 * first, or had no room): nothing a closed connection held is lost.
 */
final class SmsReceiverThread extends Thread {
    private static final int FIND_LISTENER = 1;

    byte[] address;
    int addressLength;
    byte[] payload;
    int sourcePort;
    int destinationPort;
    int type;
    int reference;
    int sequence;
    int total;
    long time;
    int claim;

    /**
     * Guards the listener list and the thread's start and end; a private lock, as a suite
     * could name this class and hold its lock against every SMS connection.
     */
    private static final Object LISTENERS_LOCK = new Object();
    /** The listening connections, newest first. */
    private static SmsConnectionImpl head;
    private static SmsReceiverThread thread;

    /** Makes the connection the listener of the port; false when one listens already or the port cannot be had. */
    static boolean register(SmsConnectionImpl connection, int port)
            throws IOException {
        synchronized (LISTENERS_LOCK) {
            if (findConnection(port, FIND_LISTENER) != null) {
                return false;
            }
            if (thread == null) {
                thread = new SmsReceiverThread();
                thread.start();
            }
            connection.registeredSigned = Scheduler.currentSuiteSigned() ? 1 : 0;
            int answer = registerPort(port, connection.registeredSigned);
            if (answer == SmsCodes.NUMBER_IN_USE) {
                throw new IOException("SMS number in use by another instance");
            }
            if (answer != SmsCodes.PORT_LISTENED) {
                return false;
            }
            connection.listenPort = port;
            connection.next = head;
            head = connection;
            return true;
        }
    }

    static void unregister(SmsConnectionImpl connection) {
        synchronized (LISTENERS_LOCK) {
            int port = connection.listenPort;
            connection.listenPort = -1;
            unregisterPort(port, Scheduler.currentSuiteSigned() ? 1 : 0);
            SmsConnectionImpl previous = null;
            for (SmsConnectionImpl c = head; c != null; c = c.next) {
                if (c == connection) {
                    if (previous == null) {
                        head = c.next;
                    } else {
                        previous.next = c.next;
                    }
                    break;
                }
                previous = c;
            }
            connection.next = null;
        }
    }

    static SmsConnectionImpl findConnection(int port, int kind) {
        synchronized (LISTENERS_LOCK) {
            if (kind != FIND_LISTENER) {
                return null;
            }
            for (SmsConnectionImpl c = head; c != null; c = c.next) {
                if (c.listenPort == port) {
                    return c;
                }
            }
            return null;
        }
    }

    /** Hands the segment to the port's connection; with none it goes back to the inbox. */
    static void dispatch(SmsSegmentAssembly segment, int port, int kind) {
        SmsConnectionImpl connection = findConnection(port, kind);
        if (connection != null) {
            connection.deliver(segment);
        } else {
            giveBack(segment.claims);
        }
    }

    /**
     * Receives until no connection listens any more: the last close ends the thread, and the
     * next listening connection starts another.
     */
    public void run() {
        address = new byte[16];
        for (;;) {
            int received = 0;
            while (KNISupport.asyncNativeCall()) {
                received = receiveNext();
            }
            if (received == 0) {
                synchronized (LISTENERS_LOCK) {
                    if (head == null) {
                        thread = null;
                        return;
                    }
                }
                continue;
            }
            SmsSegmentAssembly segment = new SmsSegmentAssembly();
            segment.init(reference, total, type);
            segment.number = new String(address, 0, addressLength);
            segment.port = sourcePort;
            segment.timestamp = time == -1 ? null : new Date(time);
            segment.addSegment(sequence, payload, claim);
            payload = null;
            dispatch(segment, destinationPort, FIND_LISTENER);
        }
    }

    /**
     * 1 when the fields hold the next message; 0 when the call waits (polling every five
     * seconds), or at once when no port is listened.
     */
    private native int receiveNext();

    /** The messages of the claims (0: none) leave the inbox. */
    static native void take(int[] claims);

    /** The messages of the claims (0: none) are received again, in their place. */
    static native void giveBack(int[] claims);

    /** The port's connection has no room: its messages stay in the inbox meanwhile. */
    static native void holdPort(int port);

    /** The port's connection has room again: its messages are received again. */
    static native void releasePort(int port);

    private static native int registerPort(int port, int flags);

    private static native void unregisterPort(int port, int signed);
}
