package com.vorx.net;

import com.vorx.vm.KNISupport;
import java.io.IOException;
import java.io.OutputStream;

/** The output stream of a socket connection: every write goes out before it returns. */
class SocketOutputStream extends OutputStream {
    private final SocketConnectionImpl connection;
    private final byte[] one = new byte[1];

    SocketOutputStream(SocketConnectionImpl connection) {
        this.connection = connection;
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

    private int send(byte[] b, int off, int len) throws IOException {
        int result = 0;
        while (KNISupport.asyncNativeCall()) {
            if (connection.outputState == 1) {
                result = connection.write0(b, off, len);
            }
        }
        if (connection.outputState == 2) {
            result = SocketErrors.INTERRUPTED;
        }
        return NativeErrors.check(result);
    }

    public void write(int b) throws IOException {
        synchronized (this) {
            one[0] = (byte) b;
            write(one, 0, 1);
        }
    }

    public synchronized void flush() throws IOException {
        ensureOpen();
        int result = 0;
        while (KNISupport.asyncNativeCall()) {
            if (connection.outputState == 1) {
                result = connection.flush0();
            }
        }
        if (connection.outputState == 2) {
            result = SocketErrors.INTERRUPTED;
        }
        NativeErrors.check(result);
    }

    public void close() throws IOException {
        synchronized (connection) {
            if (connection.outputState != 1) {
                return;
            }
        }
        flush();
        synchronized (connection) {
            if (connection.outputState != 1) {
                return;
            }
            connection.outputState = 2;
        }
        int result = 0;
        while (KNISupport.asyncNativeCall()) {
            result = connection.shutdown0(2);
        }
        NativeErrors.check(result);
        connection.releaseIfDone();
    }
}
