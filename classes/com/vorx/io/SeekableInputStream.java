package com.vorx.io;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;

/**
 * An input stream that knows its length, can seek and reads 16- and 32-bit values in
 * either byte order. Typed reads go through an 8-byte scratch buffer, so each makes one
 * call of the range read.
 */
public abstract class SeekableInputStream extends InputStream {
    protected int markPosition;
    protected byte[] scratch;

    protected SeekableInputStream() {
        scratch = new byte[8];
    }

    public int read() throws IOException {
        if (read(scratch, 0, 1) <= 0) {
            return -1;
        }
        return scratch[0] & 0xff;
    }

    public synchronized void mark(int readlimit) {
        markPosition = position();
    }

    public synchronized void reset() throws IOException {
        seek(markPosition);
    }

    public boolean markSupported() {
        return position() != -1 && isSeekable();
    }

    public abstract int length() throws IOException;

    public abstract void seek(int position) throws IOException;

    /** An unsigned 16-bit value. */
    public int readShort(boolean bigEndian) throws IOException {
        readFully(this, scratch, 0, 2);
        int b0 = scratch[0] & 0xff;
        int b1 = scratch[1] & 0xff;
        return bigEndian ? (b0 << 8) | b1 : (b1 << 8) | b0;
    }

    public int readInt(boolean bigEndian) throws IOException {
        readFully(this, scratch, 0, 4);
        int b0 = scratch[0] & 0xff;
        int b1 = scratch[1] & 0xff;
        int b2 = scratch[2] & 0xff;
        int b3 = scratch[3] & 0xff;
        if (bigEndian) {
            return (b0 << 24) | (b1 << 16) | (b2 << 8) | b3;
        }
        return (b3 << 24) | (b2 << 16) | (b1 << 8) | b0;
    }

    public SeekableInputStream subStream(int position, int length) throws IOException {
        return new FastByteArrayInputStream(readBytes(this, position, length));
    }

    public void readInts(int[] values, int offset, int count, boolean bigEndian)
            throws IOException {
        for (int i = 0; i < count; i++) {
            values[offset + i] = readInt(bigEndian);
        }
    }

    public int readShortLE() throws IOException {
        return readShort(false);
    }

    public int readIntLE() throws IOException {
        return readInt(false);
    }

    public int readIntBE() throws IOException {
        return readInt(true);
    }

    public boolean isSeekable() {
        return false;
    }

    /** The current position, or -1 when the stream does not know it. */
    public int position() {
        return -1;
    }

    /** Reads until count bytes are in; a read that brings nothing is the end of the stream. */
    public static void readFully(InputStream stream, byte[] array, int offset, int count)
            throws IOException {
        while (count > 0) {
            int n = stream.read(array, offset, count);
            if (n <= 0) {
                throw new EOFException();
            }
            offset += n;
            count -= n;
        }
    }

    public static void skipFully(InputStream stream, long count) throws IOException {
        if (stream.skip(count) != count) {
            throw new EOFException();
        }
    }

    public static byte[] readBytes(SeekableInputStream stream, int position, int count)
            throws IOException {
        byte[] bytes = new byte[count];
        stream.seek(position);
        readFully(stream, bytes, 0, count);
        return bytes;
    }
}
