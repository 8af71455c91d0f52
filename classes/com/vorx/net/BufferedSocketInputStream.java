package com.vorx.net;

import java.io.IOException;

/** A socket input stream that reads ahead into a buffer of the configured size. */
class BufferedSocketInputStream extends SocketInputStream {
    private final byte[] buffer;
    private int count;
    private int position;

    BufferedSocketInputStream(SocketConnectionImpl connection, int size) {
        super(connection);
        buffer = new byte[size];
    }

    int fill(byte[] b, int off, int len) throws IOException {
        if (off < 0 || len < 0 || off > b.length - len) {
            throw new IndexOutOfBoundsException();
        }
        int copied = 0;
        int last = 0;
        while (true) {
            if (count > 0) {
                int n = Math.min(count, len - copied);
                System.arraycopy(buffer, position, b, off + copied, n);
                position += n;
                count -= n;
                copied += n;
                if (copied == len || nativeAvailable() <= 0) {
                    return copied;
                }
            }
            int wanted = len - copied;
            if (wanted >= buffer.length) {
                last = super.fill(b, off + copied, wanted);
                break;
            }
            last = super.fill(buffer, 0, buffer.length);
            if (last <= 0) {
                break;
            }
            position = 0;
            count = last;
        }
        if (last < 0) {
            return copied > 0 ? copied : last;
        }
        return copied + last;
    }

    public synchronized int available() throws IOException {
        ensureOpen();
        return count + nativeAvailable();
    }
}
