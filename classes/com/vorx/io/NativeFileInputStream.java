package com.vorx.io;

import java.io.IOException;

/**
 * Reads a range of a NativeFile at the file's read position. The range ends at end, or with
 * an end of -1 at the file's length as the file knows it at each call, so bytes written
 * through the same file's output stream show.
 */
public class NativeFileInputStream extends SeekableInputStream {
    private final NativeFile file;
    private final int start;
    private final int end;
    /** The file offset of the next byte to read; -1 once closed. */
    private int position;

    NativeFileInputStream(NativeFile file, int start, int end) throws IOException {
        if (start < 0 || (end != -1 && (end < start || end > file.getLength()))) {
            throw new IOException();
        }
        this.file = file;
        this.start = start;
        this.end = end;
        position = start;
        file.useCount++;
    }

    public int read(byte[] buffer, int offset, int count) throws IOException {
        checkOpen();
        file.checkRange(buffer, offset, count);
        int limit = limit();
        if (position >= limit) {
            return -1;
        }
        int n = limit - position;
        if (count < n) {
            n = count;
        }
        int done = file.readAt(position, buffer, offset, n);
        if (done > 0) {
            position += done;
        }
        return done;
    }

    public long skip(long n) throws IOException {
        checkOpen();
        if (n <= 0) {
            return 0;
        }
        long remaining = limit() - position;
        if (n > remaining) {
            n = remaining < 0 ? 0 : remaining;
        }
        position += (int) n;
        return n;
    }

    /** The bytes left before the limit; none when a truncation moved it below the position. */
    public int available() throws IOException {
        checkOpen();
        int left = limit() - position;
        return left < 0 ? 0 : left;
    }

    public void close() throws IOException {
        if (position != -1) {
            position = -1;
            file.inputStreamClosed(this);
        }
    }

    public int length() throws IOException {
        checkOpen();
        return end == -1 ? (int) file.getLength() : end - start;
    }

    /** Seeks relative to the start of the range. */
    public void seek(int offset) throws IOException {
        checkOpen();
        int target = start + offset;
        if (offset < 0 || target < start || target > limit()) {
            throw new IOException();
        }
        position = target;
    }

    /** A stream over bytes offset to offset + length of the file. */
    public SeekableInputStream subStream(int offset, int length) throws IOException {
        checkOpen();
        return new NativeFileInputStream(file, offset, offset + length);
    }

    public boolean isSeekable() {
        return true;
    }

    /** The position relative to the start of the range, as seek takes it. */
    public int position() {
        return position == -1 ? -1 : position - start;
    }

    private int limit() {
        return end == -1 ? (int) file.getLength() : end;
    }

    private void checkOpen() throws IOException {
        if (position == -1) {
            throw new IOException(file.path);
        }
    }
}
