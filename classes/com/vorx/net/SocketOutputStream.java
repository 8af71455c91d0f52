package com.vorx.net;

import com.vorx.vm.KNISupport;
import java.io.IOException;
import java.io.InterruptedIOException;
import java.io.OutputStream;

/**
 * The output stream of a socket connection: every write goes out before it returns. A write
 * that waits for a peer that reads nothing ends when another thread closes the stream, and,
 * on a connection opened with time-outs, when it waits longer than the limit (IdleWatch).
 */
class SocketOutputStream extends OutputStream {
    private final SocketConnectionImpl connection;
    /** For write(int): made at its first call (most writers write blocks only). */
    private byte[] one;
    /** Ends a send that cannot go on; null without time-outs. */
    private final IdleWatch watch;

    SocketOutputStream(SocketConnectionImpl connection) {
        this.connection = connection;
        watch = connection.timeouts ? new IdleWatch(this, IdleWatch.limit()) : null;
    }

    private void ensureOpen() throws IOException {
        if (connection.outputState != 1) {
            throw new IOException("Stream closed");
        }
    }

    public synchronized void write(byte[] b, int off, int len) throws IOException {
        ensureOpen();
        if (b == null) {
            throw new NullPointerException();
        }
        if (len == 0) {
            return;
        }
        while (len > 0) {
            int sent = send(b, off, len);
            off += sent;
            len -= sent;
        }
    }

    /**
     * One send: the count of bytes the socket took. When it takes some at once, that is all;
     * only a send that has to wait goes through the asynchronous call, watched.
     */
    private int send(byte[] b, int off, int len) throws IOException {
        int result = connection.outputState == 1 ? connection.writeNow0(b, off, len)
                : SocketErrors.INTERRUPTED;
        if (result != SocketErrors.WOULD_BLOCK) {
            return NativeErrors.check(result);
        }
        result = 0;
        if (watch != null) {
            watch.reading();
        }
        try {
            while (KNISupport.asyncNativeCall()) {
                if (connection.outputState == 1) {
                    result = connection.write0(b, off, len);
                }
            }
        } finally {
            if (watch != null) {
                watch.done();
            }
        }
        if (connection.outputState == 2) {
            if (watch != null && watch.expired()) {
                throw new InterruptedIOException("write timed out");
            }
            result = SocketErrors.INTERRUPTED;
        }
        return NativeErrors.check(result);
    }

    public void write(int b) throws IOException {
        synchronized (this) {
            if (one == null) {
                one = new byte[1];
            }
            one[0] = (byte) b;
            write(one, 0, 1);
        }
    }

    /** Nothing is buffered here: every write went out before it returned. */
    public synchronized void flush() throws IOException {
        ensureOpen();
    }

    /**
     * Closes the stream without waiting for a write in progress (nothing is buffered here):
     * its socket's sending side is shut, so a writer blocked on another thread ends with
     * InterruptedIOException. When the connection and the input stream are closed already
     * the socket itself closes instead (which ends such a writer too).
     */
    public void close() throws IOException {
        boolean last;
        synchronized (connection) {
            if (connection.outputState != 1) {
                return;
            }
            connection.outputState = 2;
            last = connection.done();
        }
        if (!last) {
            NativeErrors.check(connection.shutdown0(2));
        }
        connection.releaseIfDone();
    }
}
