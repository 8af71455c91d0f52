package com.vorx.tls;

import java.io.IOException;
import java.io.OutputStream;

/**
 * The application's output: every write call ends in at least one record. Once the
 * connection is shut down, writes fail instead of dropping the bytes.
 */
final class SslApplicationOutputStream extends OutputStream {
    private final SslTransport transport;
    private OutputStream sink;
    private final byte[] one = new byte[1];

    SslApplicationOutputStream(SslTransport transport, OutputStream raw) {
        this.transport = transport;
        this.sink = raw;
    }

    void setSink(SslOutputStream writer) {
        sink = writer;
    }

    public void write(int b) throws IOException {
        synchronized (sink) {
            one[0] = (byte) b;
            write(one, 0, 1);
        }
    }

    public void write(byte[] b, int offset, int length) throws IOException {
        OutputStream to = sink;
        synchronized (to) {
            if (transport.isShutDown()) {
                throw new IOException("Connection closed");
            }
            if (offset < 0 || length < 0 || offset + length > b.length) {
                throw new ArrayIndexOutOfBoundsException("Input buffer indices out of bounds: n="
                                                         + b.length + ", o=" + offset + ", l="
                                                         + length);
            }
            to.write(b, offset, length);
            to.flush();
        }
    }

    public void flush() throws IOException {
        OutputStream to = sink;
        synchronized (to) {
            if (!transport.isShutDown()) {
                to.flush();
            }
        }
    }

    public void close() throws IOException {
        synchronized (this) {
            if (transport.outputState == SslTransport.HANDED_OUT) {
                transport.outputState = SslTransport.CLOSED_BY_APPLICATION;
            }
        }
        transport.closeIfUnused();
    }
}
