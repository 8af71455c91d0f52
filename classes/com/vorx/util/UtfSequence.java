package com.vorx.util;

import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;

/**
 * A stored file of writeUTF strings one after another, read whole: its readers ask
 * available() whether another string follows instead of catching the EOFException of a read
 * past the end (an exception and its stack trace for every file read at start). A string cut
 * short at the end still ends its read with EOFException. A read error of the file comes to
 * the reader after the bytes read before it, so the strings before it stand.
 */
public final class UtfSequence extends InputStream {
    private final byte[] bytes;
    private int position;
    /** The file's read error, raised once the bytes before it are read; null: none. */
    private final IOException fault;

    private UtfSequence(byte[] bytes, IOException fault) {
        this.bytes = bytes;
        this.fault = fault;
    }

    /**
     * The stream's bytes to its end or to its read error, as a stream whose available() is
     * what is left.
     */
    public static DataInputStream readWhole(InputStream in) throws IOException {
        // A file's stream knows what is left of it: the buffer then never grows.
        ByteArrayOutputStream read = new ByteArrayOutputStream(Math.max(512, in.available()));
        byte[] block = new byte[512];
        IOException fault = null;
        try {
            int n;
            while ((n = in.read(block, 0, block.length)) != -1) {
                read.write(block, 0, n);
            }
        } catch (IOException e) {
            fault = e;
        }
        return new DataInputStream(new UtfSequence(read.toByteArray(), fault));
    }

    /** The bytes left; one more while a read error waits, so that the reader reaches it. */
    public int available() {
        return bytes.length - position + (fault == null ? 0 : 1);
    }

    public int read() throws IOException {
        if (position < bytes.length) {
            return bytes[position++] & 0xFF;
        }
        return end();
    }

    public int read(byte[] b, int off, int len) throws IOException {
        if (off < 0 || len < 0 || off > b.length - len) {
            throw new IndexOutOfBoundsException();
        }
        if (len == 0) {
            return 0;
        }
        int n = Math.min(len, bytes.length - position);
        if (n == 0) {
            return end();
        }
        System.arraycopy(bytes, position, b, off, n);
        position += n;
        return n;
    }

    private int end() throws IOException {
        if (fault != null) {
            throw fault;
        }
        return -1;
    }
}
