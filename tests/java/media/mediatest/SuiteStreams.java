package mediatest;

import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import javax.microedition.media.Manager;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;

/**
 * Players over a suite's own streams that misbehave: one that blocks in read and ignores
 * close, against deallocate and close from another thread; one that answers more bytes
 * than it was asked for.
 */
final class SuiteStreams {
    private SuiteStreams() {
    }

    /** suite-streams <wav> <size> */
    static void run(String name, int size) throws Exception {
        byte[] bytes = new byte[size];
        new DataInputStream(SuiteStreams.class.getResourceAsStream("/" + name)).readFully(bytes);
        stalled(bytes, false);
        stalled(bytes, true);
        lying(bytes, "audio/x-wav");
        lying(bytes, "audio/midi");
    }

    /**
     * A stream that hands out its first bytes, then blocks in read until released (its close
     * does nothing).
     */
    static final class StallingStream extends InputStream {
        private final byte[] bytes;
        private final int stallAt;
        private int at;
        private boolean stalled;
        private boolean released;

        StallingStream(byte[] bytes, int stallAt) {
            this.bytes = bytes;
            this.stallAt = stallAt;
        }

        public synchronized int read() throws IOException {
            byte[] one = new byte[1];
            return read(one, 0, 1) < 0 ? -1 : one[0] & 0xff;
        }

        public synchronized int read(byte[] b, int off, int len) throws IOException {
            if (at >= stallAt) {
                stalled = true;
                notifyAll();
                while (!released) {
                    try {
                        wait();
                    } catch (InterruptedException e) {
                        // only the release ends the stall
                    }
                }
            }
            if (at >= bytes.length) {
                return -1;
            }
            int n = Math.min(len, (at < stallAt ? stallAt : bytes.length) - at);
            System.arraycopy(bytes, at, b, off, n);
            at += n;
            return n;
        }

        synchronized void awaitStall() throws InterruptedException {
            while (!stalled) {
                wait();
            }
        }

        synchronized void release() {
            released = true;
            notifyAll();
        }
    }

    /** A realize blocked in the stream, ended by deallocate or close from this thread. */
    private static void stalled(byte[] bytes, boolean close) throws Exception {
        String what = close ? "close" : "deallocate";
        StallingStream in = new StallingStream(bytes, bytes.length / 2);
        final Player p = Manager.createPlayer(in, "audio/x-wav");
        Recorder r = new Recorder(false);
        p.addPlayerListener(r);
        final Object[] outcome = new Object[1];
        Thread realizing = new Thread() {
            public void run() {
                Object result = "realized";
                try {
                    p.realize();
                } catch (Throwable t) {
                    result = t;
                }
                synchronized (outcome) {
                    outcome[0] = result;
                    outcome.notifyAll();
                }
            }
        };
        realizing.start();
        in.awaitStall();
        long begin = System.currentTimeMillis();
        if (close) {
            p.close();
        } else {
            p.deallocate();
        }
        long took = System.currentTimeMillis() - begin;
        Check.equal(what + ": state on return", close ? Player.CLOSED : Player.UNREALIZED,
                p.getState());
        Check.isTrue(what + ": the realize still waits for the stream", outcome[0] == null);
        // The stream's read returns only now: the realize ends with MediaException.
        in.release();
        synchronized (outcome) {
            while (outcome[0] == null) {
                outcome.wait();
            }
        }
        System.out.println(what + ": returned while the stream blocked (" + took
                + " ms), realize: " + outcome[0]);
        Check.isTrue(what + ": realize threw MediaException: " + outcome[0],
                outcome[0] instanceof MediaException);
        Check.equal(what + ": state after the realize", close ? Player.CLOSED : Player.UNREALIZED,
                p.getState());
        if (close) {
            Check.isTrue("close: one closed event: " + r.list(), r.await("closed", 1, 5000)
                    && r.count("closed") == 1);
        } else {
            p.close();
        }
    }

    /** A stream whose read answers twice what was asked for. */
    private static void lying(final byte[] bytes, String type) {
        InputStream liar = new InputStream() {
            private int at;

            public int read() {
                return at < bytes.length ? bytes[at++] & 0xff : -1;
            }

            public int read(byte[] b, int off, int len) {
                if (at >= bytes.length) {
                    return -1;
                }
                int n = Math.min(len, bytes.length - at);
                System.arraycopy(bytes, at, b, off, n);
                at += n;
                return 2 * n;
            }
        };
        try {
            Player p = Manager.createPlayer(liar, type);
            p.prefetch();
            Check.isTrue("lying stream (" + type + "): prefetched", false);
        } catch (MediaException e) {
            System.out.println("lying stream (" + type + "): MediaException " + e.getMessage());
            Check.isTrue("lying stream: the message names the fault: " + e.getMessage(),
                    e.getMessage() != null && e.getMessage().indexOf("asked for") >= 0);
        } catch (Throwable t) {
            Check.isTrue("lying stream (" + type + "): " + t, false);
        }
    }
}
