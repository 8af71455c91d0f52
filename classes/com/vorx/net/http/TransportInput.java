package com.vorx.net.http;

import com.vorx.net.IdleWatch;
import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;

/**
 * The engine's view of its transport's input: reads whatever the transport has (at most the
 * buffer) in one go, so response lines are taken from the buffer rather than by a native
 * call a byte, and handed over as bytes, which the engine reads in place; a read of at least
 * the buffer's size, with nothing buffered, goes straight to the transport. With a watch, a
 * read that waits past its limit ends in InterruptedIOException "read timed out"; between
 * beginHead and endHead the watch runs once for all the reads, so the whole response head
 * must come within the limit (a server that drips it a byte at a time is cut off too):
 * "response head timed out".
 */
final class TransportInput extends InputStream {
    private static final int SIZE = 512;

    private final InputStream in;
    private final byte[] buffer = new byte[SIZE];
    private int position;
    private int count;
    private final IdleWatch watch;
    /** The bytes of the line readLine read last (CRs dropped), from index 0. */
    byte[] line = new byte[128];
    /** Bytes the last readLine took, its LF included. */
    int lineBytes;
    /** The response head is being read: the watch runs from beginHead, not per read. */
    private boolean head;

    TransportInput(InputStream in, IdleWatch watch) {
        this.in = in;
        this.watch = watch;
    }

    /** The reads of the response head begin: from now on the head has the limit in all. */
    void beginHead() {
        if (watch != null) {
            head = true;
            watch.reading();
        }
    }

    /** The response head was read (or failed). */
    void endHead() {
        if (head) {
            head = false;
            watch.done();
        }
    }

    private int transportRead(byte[] b, int off, int len) throws IOException {
        if (watch == null) {
            return in.read(b, off, len);
        }
        if (!head) {
            watch.reading();
        }
        try {
            return in.read(b, off, len);
        } catch (IOException e) {
            if (watch.expired()) {
                throw new InterruptedIOException(head ? "response head timed out"
                        : "read timed out");
            }
            throw e;
        } finally {
            if (!head) {
                watch.done();
            }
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

    /**
     * Reads the next line, up to its LF, into line without its CRs (wherever they stand);
     * answers its length, or -1 at the end of the stream. More than longest bytes before the
     * LF (CRs counted) is "response line too long"; taking more than room bytes (the LF
     * counted) is "response head too long". lineBytes tells how many were taken.
     */
    int readLine(int longest, int room) throws IOException {
        int length = 0;
        int taken = 0;
        try {
            while (true) {
                if (position == count && !fill()) {
                    return -1;
                }
                byte[] b = buffer;
                int p = position;
                int end = count;
                // A run of the line's bytes, up to the first CR, LF or other control byte
                // (usually the CR of the CR LF that ends it), goes over in one copy.
                int stop = p;
                while (stop < end && b[stop] > '\r') {
                    stop++;
                }
                int run = stop - p;
                int counted = run;
                int lineFeed = -1;
                if (stop < end) {
                    if (b[stop] == '\n') {
                        lineFeed = stop;
                    } else {
                        counted++;
                        if (b[stop] == '\r' && stop + 1 < end && b[stop + 1] == '\n') {
                            lineFeed = stop + 1;
                        }
                    }
                }
                // Each byte taken counts against room, then a byte other than the LF
                // against longest: the first of them that fails, in the bytes before the LF.
                // (room may be Integer.MAX_VALUE: no sums past it.)
                int roomLeft = room - taken;
                int longestLeft = longest - taken;
                if (counted > roomLeft || counted > longestLeft) {
                    boolean head = roomLeft <= longestLeft;
                    int fails = (head ? roomLeft : longestLeft) + 1;
                    taken += fails;
                    position = p + fails;
                    throw new MalformedResponseException(head ? "response head too long"
                            : "response line too long");
                }
                taken += counted;
                if (length + counted > line.length) {
                    int grown = Math.max(2 * line.length, length + counted);
                    byte[] longer = new byte[Math.min(grown, longest)];
                    System.arraycopy(line, 0, longer, 0, length);
                    line = longer;
                }
                if (run > 0) {
                    System.arraycopy(b, p, line, length, run);
                    length += run;
                }
                if (lineFeed >= 0) {
                    position = lineFeed + 1;
                    if (++taken > room) {
                        throw new MalformedResponseException("response head too long");
                    }
                    return length;
                }
                position = stop;
                if (stop < end) {
                    position++;
                    if (b[stop] != '\r') {
                        line[length++] = b[stop];
                    }
                }
            }
        } finally {
            lineBytes = taken;
        }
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
