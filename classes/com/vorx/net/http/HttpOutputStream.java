package com.vorx.net.http;

import java.io.IOException;
import java.io.InterruptedIOException;
import java.io.OutputStream;

/** The request body of an HTTP connection. */
class HttpOutputStream extends OutputStream {
    private HttpConnectionBase connection;
    private final byte[] one = new byte[1];

    HttpOutputStream(HttpConnectionBase connection) {
        this.connection = connection;
    }

    private HttpConnectionBase attached() throws IOException {
        HttpConnectionBase c = connection;
        if (c == null) {
            throw new InterruptedIOException("Stream closed");
        }
        return c;
    }

    public void write(byte[] b, int off, int len) throws IOException {
        HttpConnectionBase c = attached();
        if (len == 0) {
            return;
        }
        HttpConnectionBase.checkPositions(b, off, len);
        while (len > 0) {
            int taken = c.bufferRequestBody(b, off, len);
            off += taken;
            len -= taken;
            if (len > 0) {
                c = attached();
            }
        }
    }

    public void write(int b) throws IOException {
        one[0] = (byte) b;
        write(one, 0, 1);
    }

    public void flush() throws IOException {
        attached().flushRequestBody();
    }

    public void close() throws IOException {
        HttpConnectionBase c = connection;
        if (c != null) {
            connection = null;
            c.outputStreamClosed();
        }
    }
}
