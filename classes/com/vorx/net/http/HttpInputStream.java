package com.vorx.net.http;

import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;

/** The response body of an HTTP connection. */
class HttpInputStream extends InputStream {
    private HttpConnectionBase connection;
    /** For read(): made at its first call (most readers read blocks only). */
    private byte[] one;

    HttpInputStream(HttpConnectionBase connection) {
        this.connection = connection;
    }

    private HttpConnectionBase attached() throws IOException {
        HttpConnectionBase c = connection;
        if (c == null) {
            throw new InterruptedIOException("Stream closed");
        }
        return c;
    }

    public int read(byte[] b, int off, int len) throws IOException {
        HttpConnectionBase c = attached();
        if (len == 0) {
            return 0;
        }
        HttpConnectionBase.checkPositions(b, off, len);
        return c.readBody(b, off, len);
    }

    public int read() throws IOException {
        byte[] b = one;
        if (b == null) {
            one = b = new byte[1];
        }
        int n = read(b, 0, 1);
        return n == 1 ? b[0] & 0xff : -1;
    }

    public int available() throws IOException {
        return attached().bodyAvailable();
    }

    public void close() throws IOException {
        HttpConnectionBase c = connection;
        if (c != null) {
            connection = null;
            c.inputStreamClosed();
        }
    }
}
