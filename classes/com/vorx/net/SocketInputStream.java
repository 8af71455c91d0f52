package com.vorx.net;

import com.vorx.vm.KNISupport;
import java.io.IOException;
import java.io.InputStream;

/** The input stream of a socket connection, reading straight from the native socket. */
class SocketInputStream extends InputStream {
    final SocketConnectionImpl connection;
    private boolean endOfStream;
    /** For read(): made at its first call (most readers read blocks only). */
    private byte[] one;

    SocketInputStream(SocketConnectionImpl connection) {
        this.connection = connection;
    }

    void ensureOpen() throws IOException {
        if (connection.inputState != 1) {
            throw new IOException("Stream closed");
        }
    }

    public synchronized int read(byte[] b, int off, int len) throws IOException {
        ensureOpen();
        if (endOfStream) {
            return -1;
        }
        if (b == null) {
            throw new NullPointerException();
        }
        if (len == 0) {
            return 0;
        }
        if (len < 0) {
            throw new IndexOutOfBoundsException();
        }
        int n;
        do {
            n = fill(b, off, len);
        } while (n == 0);
        if (n < 0) {
            endOfStream = true;
        }
        return n;
    }

    /**
     * One read of the native socket: a count, or -1 at the end of the stream. What the socket
     * holds already is taken at once; only a read that has to wait goes through the
     * asynchronous call (which a close from another thread ends).
     */
    int fill(byte[] b, int off, int len) throws IOException {
        SocketConnectionImpl c = connection;
        int result = c.inputState == 1 ? c.readNow0(b, off, len) : SocketErrors.INTERRUPTED;
        if (result == SocketErrors.WOULD_BLOCK) {
            result = 0;
            while (KNISupport.asyncNativeCall()) {
                if (c.inputState == 1) {
                    result = c.read0(b, off, len);
                }
            }
            if (c.inputState == 2) {
                result = SocketErrors.INTERRUPTED;
            }
        }
        return NativeErrors.check(result);
    }

    public int read() throws IOException {
        synchronized (this) {
            if (one == null) {
                one = new byte[1];
            }
            int n = read(one, 0, 1);
            return n == 1 ? one[0] & 0xff : n;
        }
    }

    /** Bytes the native socket holds now. */
    int nativeAvailable() throws IOException {
        SocketConnectionImpl c = connection;
        return NativeErrors.check(c.inputState == 1 ? c.available0() : SocketErrors.INTERRUPTED);
    }

    public synchronized int available() throws IOException {
        ensureOpen();
        return nativeAvailable();
    }

    /**
     * Shuts the socket's receive side, which ends a read blocked on another thread; when the
     * connection and the output stream are closed already the socket itself closes instead
     * (which wakes such a reader too).
     */
    public void close() throws IOException {
        boolean last;
        synchronized (connection) {
            if (connection.inputState != 1) {
                return;
            }
            connection.inputState = 2;
            last = connection.done();
        }
        if (!last) {
            NativeErrors.check(connection.shutdown0(1));
        }
        connection.releaseIfDone();
    }
}
