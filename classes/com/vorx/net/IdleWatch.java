package com.vorx.net;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Vector;

/**
 * Ends waits on a peer that stops: a read that waits (between reading() and done()) longer
 * than the limit has its stream closed under it, so the blocked reader ends with an
 * IOException, and expired() tells that failure from the others; a write that cannot go on
 * (the peer reads nothing) ends the same way through its output stream. Only waiting
 * counts, so a caller busy with what it read is never cut off. One sweeper thread looks at
 * the waits twice a second; it ends after five seconds without any, and the next wait
 * starts it again.
 *
 * The limit is "com.vorx.net.timeout" in seconds (default 30): the silence that ends an
 * install's download or report, a proxy's CONNECT answer and a handshake opened with
 * time-outs, an HTTP read and a socket write of a connection opened with time-outs; the time
 * an HTTP response head may take in all, and that a download may take for each kilobyte. A
 * socket's connect opened with time-outs takes the same limit (its native waits that long).
 */
public final class IdleWatch {
    private static final int DEFAULT_SECONDS = 30;
    private static final long TICK = 500;
    private static final int IDLE_TICKS = 10;

    /** The watches whose read waits now. */
    private static final Vector waiting = new Vector(4);
    private static boolean sweeping;

    /** The InputStream or OutputStream the wait is on, or the Runnable that ends it. */
    private final Object stream;
    private final long limit;
    /** When the waiting read began. */
    private long since;
    private boolean expired;

    public IdleWatch(InputStream stream, long limit) {
        this.stream = stream;
        this.limit = limit;
    }

    public IdleWatch(OutputStream stream, long limit) {
        this.stream = stream;
        this.limit = limit;
    }

    /** A wait that stop ends (on the sweeper's thread) when it passes the limit. */
    public IdleWatch(Runnable stop, long limit) {
        this.stream = stop;
        this.limit = limit;
    }

    /** The configured limit in milliseconds. */
    public static long limit() {
        String text = System.getProperty("com.vorx.net.timeout");
        if (text != null) {
            try {
                int seconds = Integer.parseInt(text.trim());
                if (seconds > 0) {
                    return seconds * 1000L;
                }
            } catch (NumberFormatException e) {
                // The default.
            }
        }
        return DEFAULT_SECONDS * 1000L;
    }

    /** A read (or write) begins to wait. */
    public void reading() {
        synchronized (waiting) {
            since = System.currentTimeMillis();
            waiting.addElement(this);
            if (!sweeping) {
                sweeping = true;
                new Thread() {
                    public void run() {
                        sweep();
                    }
                }.start();
            }
        }
    }

    /** The read or write returned (with data, an end or a failure). */
    public void done() {
        synchronized (waiting) {
            waiting.removeElement(this);
        }
    }

    public boolean expired() {
        synchronized (waiting) {
            return expired;
        }
    }

    private static void sweep() {
        int idle = 0;
        while (true) {
            try {
                Thread.sleep(TICK);
            } catch (InterruptedException e) {
                // Look now.
            }
            Vector due = new Vector(1);
            synchronized (waiting) {
                if (waiting.isEmpty()) {
                    if (++idle == IDLE_TICKS) {
                        sweeping = false;
                        return;
                    }
                    continue;
                }
                idle = 0;
                long now = System.currentTimeMillis();
                for (int i = waiting.size() - 1; i >= 0; i--) {
                    IdleWatch w = (IdleWatch) waiting.elementAt(i);
                    if (now - w.since >= w.limit) {
                        w.expired = true;
                        waiting.removeElementAt(i);
                        due.addElement(w);
                    }
                }
            }
            for (int i = 0; i < due.size(); i++) {
                Object stream = ((IdleWatch) due.elementAt(i)).stream;
                try {
                    if (stream instanceof InputStream) {
                        ((InputStream) stream).close();
                    } else if (stream instanceof OutputStream) {
                        ((OutputStream) stream).close();
                    } else {
                        ((Runnable) stream).run();
                    }
                } catch (IOException e) {
                    // Closed either way: the waiting caller ends.
                }
            }
        }
    }
}
