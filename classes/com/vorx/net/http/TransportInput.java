package com.vorx.net.http;

import com.vorx.net.IdleWatch;
import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;

/**
 * The engine's view of its transport's input: response heads are read a byte at a time, and
 * each byte of a socket would otherwise be a native call of its own. Reads whatever the
 * transport has (at most the buffer) in one go; a read of at least the buffer's size, with
 * nothing buffered, goes straight to the transport. With a watch, a read that waits past its
 * limit ends in InterruptedIOException.
 */
final class TransportInput extends InputStream {
    private static final int SIZE = 512;

    private final InputStream in;
    private final byte[] buffer = new byte[SIZE];
    private int position;
    private int count;
    private final IdleWatch watch;

    TransportInput(InputStream in, IdleWatch watch) {
        this.in = in;
        this.watch = watch;
    }

    private int transportRead(byte[] b, int off, int len) throws IOException {
        if (watch == null) {
            return in.read(b, off, len);
        }
        watch.reading();
        try {
            return in.read(b, off, len);
        } catch (IOException e) {
            if (watch.expired()) {
                throw new InterruptedIOException("read timed out");
            }
            throw e;
        } finally {
            watch.done();
        }
    }

    private boolean fill() throws IOException {
        int n = transportRead(buffer, 0, SIZE);
        if (n <= 0) {
            return false;
        }
        position = 0;
        count = n;
        return true;
    }

    public int read() throws IOException {
        if (position == count && !fill()) {
            return -1;
        }
        return buffer[position++] & 0xff;
    }

    public int read(byte[] b, int off, int len) throws IOException {
        if (len == 0) {
            return 0;
        }
        if (position == count) {
            if (len >= SIZE) {
                return transportRead(b, off, len);
            }
            if (!fill()) {
                return -1;
            }
        }
        int n = Math.min(len, count - position);
        System.arraycopy(buffer, position, b, off, n);
        position += n;
        return n;
    }

    public int available() throws IOException {
        return count - position + in.available();
    }

    public void close() throws IOException {
        in.close();
    }
}
