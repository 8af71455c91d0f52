package tlstest;

import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;
import java.io.OutputStream;
import javax.microedition.io.Connection;

/**
 * A blocking TCP connection to a port of 127.0.0.1 through the test natives: the plain
 * stream pair the TLS engine runs over in these tests.
 */
public final class TestSocket implements Connection {
    private final int fd;
    private boolean closed;
    private final InputStream in = new InputStream() {
        private final byte[] one = new byte[1];

        public int read() throws IOException {
            return read(one, 0, 1) == 1 ? one[0] & 0xFF : -1;
        }

        public int read(byte[] b, int off, int len) throws IOException {
            if (len == 0) {
                return 0;
            }
            int n = receive(fd, b, off, len);
            if (n == -2) {
                throw new InterruptedIOException("read timed out");
            }
            if (n < -2) {
                throw new IOException("read failed");
            }
            return n == 0 ? -1 : n;
        }

        public int available() {
            return pending(fd);
        }

        public void close() {
            shutdown(fd, 0);
        }
    };
    private final OutputStream out = new OutputStream() {
        public void write(int b) throws IOException {
            write(new byte[] { (byte) b }, 0, 1);
        }

        public void write(byte[] b, int off, int len) throws IOException {
            while (len > 0) {
                int n = send(fd, b, off, len);
                if (n < 0) {
                    throw new IOException("write failed");
                }
                off += n;
                len -= n;
            }
        }

        public void close() {
            shutdown(fd, 1);
        }
    };

    public TestSocket(int port) throws IOException {
        fd = connect(port);
        if (fd < 0) {
            throw new IOException("cannot connect to port " + port);
        }
    }

    public InputStream input() {
        return in;
    }

    public OutputStream output() {
        return out;
    }

    /** Reads wait at most this long (0: for ever); a time-out is an InterruptedIOException. */
    public void setTimeout(int milliseconds) {
        timeout(fd, milliseconds);
    }

    public synchronized void close() {
        if (!closed) {
            closed = true;
            release(fd);
        }
    }

    public synchronized boolean isClosed() {
        return closed;
    }

    private static native int connect(int port);

    /** Bytes read, 0 at the end, -2 on a time-out, -3 on an error. */
    private static native int receive(int fd, byte[] b, int off, int len);

    private static native int send(int fd, byte[] b, int off, int len);

    private static native int pending(int fd);

    /** 0 ends reading, 1 ends writing. */
    private static native void shutdown(int fd, int how);

    private static native void timeout(int fd, int milliseconds);

    private static native void release(int fd);
}
