package com.vorx.io;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;

/** A seekable stream over a range of a byte array, which it never copies. */
public class FastByteArrayInputStream extends SeekableInputStream {
    protected int start;
    protected int end;
    protected int position;
    protected byte[] buffer;

    public FastByteArrayInputStream(byte[] array) {
        this(array, 0, array.length);
    }

    public FastByteArrayInputStream(byte[] array, int offset, int count) {
        buffer = array;
        start = offset;
        position = offset;
        end = offset + count;
        markPosition = offset;
    }

    /** A stream over a new array of count bytes, to be filled by refill. */
    public static FastByteArrayInputStream withCapacity(int count) {
        return new FastByteArrayInputStream(new byte[count]);
    }

    public static FastByteArrayInputStream fromStream(InputStream source, int count)
            throws IOException {
        byte[] bytes = new byte[count];
        readFully(source, bytes, 0, count);
        return new FastByteArrayInputStream(bytes);
    }

    /** Fills the buffer from its start with the next count bytes of the source. */
    public void refill(InputStream source, int count) throws IOException {
        position = start;
        if (start + count > end) {
            throw new ArrayIndexOutOfBoundsException();
        }
        readFully(source, buffer, start, count);
    }

    public int read() {
        if (position >= end) {
            return -1;
        }
        return buffer[position++] & 0xff;
    }

    public int read(byte[] b, int off, int len) {
        if (off < 0 || len < 0 || off + len > b.length || off + len < 0) {
            throw new ArrayIndexOutOfBoundsException();
        }
        int n = end - position;
        if (len < n) {
            n = len;
        }
        if (n <= 0) {
            return -1;
        }
        System.arraycopy(buffer, position, b, off, n);
        position += n;
        return n;
    }

    public long skip(long n) {
        if (n < 0) {
            return 0;
        }
        if (n >= end - position) {
            int skipped = end - position;
            position = end;
            return skipped;
        }
        position += (int) n;
        return n;
    }

    public int available() {
        return end - position;
    }

    public synchronized void reset() {
        position = markPosition;
    }

    public int length() {
        return end - start;
    }

    public void seek(int p) {
        position = start + p;
    }

    public int readShort(boolean bigEndian) throws IOException {
        need(2);
        int b0 = buffer[position] & 0xff;
        int b1 = buffer[position + 1] & 0xff;
        position += 2;
        return bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0;
    }

    public int readInt(boolean bigEndian) throws IOException {
        need(4);
        int value = bigEndian ? intBE(position) : intLE(position);
        position += 4;
        return value;
    }

    public void readInts(int[] values, int offset, int count, boolean bigEndian) {
        if (offset < 0 || count < 0 || offset + count > values.length || offset + count < 0) {
            throw new ArrayIndexOutOfBoundsException();
        }
        if (end - position < 4 * count || count > 0x1fffffff) {
            throw new ArrayIndexOutOfBoundsException();
        }
        for (int i = 0; i < count; i++) {
            values[offset + i] = bigEndian ? intBE(position) : intLE(position);
            position += 4;
        }
    }

    public boolean isSeekable() {
        return true;
    }

    public int position() {
        return position;
    }

    public String toString() {
        return "FastByteArrayInputStream " + length();
    }

    private void need(int bytes) throws EOFException {
        if (end - position < bytes) {
            throw new EOFException();
        }
    }

    private int intBE(int at) {
        return (buffer[at] & 0xff) << 24 | (buffer[at + 1] & 0xff) << 16
                | (buffer[at + 2] & 0xff) << 8 | (buffer[at + 3] & 0xff);
    }

    private int intLE(int at) {
        return (buffer[at + 3] & 0xff) << 24 | (buffer[at + 2] & 0xff) << 16
                | (buffer[at + 1] & 0xff) << 8 | (buffer[at] & 0xff);
    }
}
