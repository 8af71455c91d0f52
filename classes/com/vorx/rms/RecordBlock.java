package com.vorx.rms;

import java.io.IOException;

/**
 * The in-memory copy of a block header: {record ID or -1 when free, the data offset of the
 * block before it (0 for the first), its size (a multiple of 16, header included), the record's
 * length or, in a free block, the data offset of the next free block}.
 */
final class RecordBlock {
    static final int HEADER_SIZE = 16;

    final RecordFile file;
    int offset;
    int id;
    int prev;
    int size;
    int length;
    /** The bytes of the header when it is read on its own; made at first use. */
    private byte[] header;
    /**
     * Bytes that hold this block's header at 0 as it was read (hold), with the values they
     * encode; null when there are none. The next write packs only the words that changed
     * there and writes from them, where a whole header cost sixteen checked byte stores.
     */
    private byte[] held;
    private int heldId;
    private int heldPrev;
    private int heldSize;
    private int heldLength;

    RecordBlock(RecordFile file) {
        this.file = file;
    }

    /**
     * Reads the header at a data offset of a store whose blocks end at data offset end; a header
     * that cannot be one is damage.
     */
    void load(int at, int end) throws IOException {
        if (header == null) {
            header = new byte[HEADER_SIZE];
        }
        if (file.read(at, header, 0, HEADER_SIZE) < HEADER_SIZE) {
            throw new IOException("damaged");
        }
        parse(header, 0, at, end);
    }

    /**
     * Takes the header of the block at data offset at from bytes[position...]; the store's
     * blocks end at data offset end, the last one there, so a block that runs past it is damage.
     */
    void parse(byte[] bytes, int position, int at, int end) throws IOException {
        // The four big-endian words read in place: a packing parses every block of the store.
        int p = position;
        held = null;
        offset = at;
        id = (bytes[p] << 24) | ((bytes[p + 1] & 0xff) << 16) | ((bytes[p + 2] & 0xff) << 8)
                | (bytes[p + 3] & 0xff);
        prev = (bytes[p + 4] << 24) | ((bytes[p + 5] & 0xff) << 16)
                | ((bytes[p + 6] & 0xff) << 8) | (bytes[p + 7] & 0xff);
        size = (bytes[p + 8] << 24) | ((bytes[p + 9] & 0xff) << 16)
                | ((bytes[p + 10] & 0xff) << 8) | (bytes[p + 11] & 0xff);
        length = (bytes[p + 12] << 24) | ((bytes[p + 13] & 0xff) << 16)
                | ((bytes[p + 14] & 0xff) << 8) | (bytes[p + 15] & 0xff);
        if (size < HEADER_SIZE || (size & 15) != 0 || size > end - at || prev < 0 || prev >= at
                || (id >= 0 && (length < 0 || length > size - HEADER_SIZE))) {
            throw new IOException("damaged");
        }
    }

    /**
     * The header was just parsed from bytes[0..15], which the caller leaves as they are until
     * this block's next write: that write goes out from bytes.
     */
    void hold(byte[] bytes) {
        held = bytes;
        heldId = id;
        heldPrev = prev;
        heldSize = size;
        heldLength = length;
    }

    void write() throws IOException {
        byte[] bytes;
        if (held != null) {
            bytes = packHeld();
        } else {
            bytes = file.scratch(HEADER_SIZE);
            putHeader(bytes);
        }
        file.write(offset, bytes, 0, HEADER_SIZE);
    }

    /**
     * write, as the change's last write before its store header: from the held bytes, it may
     * wait for that (RecordFile.writeLast).
     */
    void writeLast() throws IOException {
        if (held == null) {
            // The file's scratch buffer may be handed out again before the ending.
            write();
            return;
        }
        file.writeLast(offset, packHeld(), 0, HEADER_SIZE);
    }

    /**
     * The held bytes with the words that changed since they were read packed; let go. The
     * stores are written out here: a helper per word was a call of its own for each.
     */
    private byte[] packHeld() {
        byte[] bytes = held;
        held = null;
        int word = id;
        if (word != heldId) {
            bytes[0] = (byte) (word >> 24);
            bytes[1] = (byte) (word >> 16);
            bytes[2] = (byte) (word >> 8);
            bytes[3] = (byte) word;
        }
        word = prev;
        if (word != heldPrev) {
            bytes[4] = (byte) (word >> 24);
            bytes[5] = (byte) (word >> 16);
            bytes[6] = (byte) (word >> 8);
            bytes[7] = (byte) word;
        }
        word = size;
        if (word != heldSize) {
            bytes[8] = (byte) (word >> 24);
            bytes[9] = (byte) (word >> 16);
            bytes[10] = (byte) (word >> 8);
            bytes[11] = (byte) word;
        }
        word = length;
        if (word != heldLength) {
            bytes[12] = (byte) (word >> 24);
            bytes[13] = (byte) (word >> 16);
            bytes[14] = (byte) (word >> 8);
            bytes[15] = (byte) word;
        }
        return bytes;
    }

    /** The header's four big-endian words into bytes[0..15]. */
    private void putHeader(byte[] bytes) {
        bytes[0] = (byte) (id >> 24);
        bytes[1] = (byte) (id >> 16);
        bytes[2] = (byte) (id >> 8);
        bytes[3] = (byte) id;
        bytes[4] = (byte) (prev >> 24);
        bytes[5] = (byte) (prev >> 16);
        bytes[6] = (byte) (prev >> 8);
        bytes[7] = (byte) prev;
        bytes[8] = (byte) (size >> 24);
        bytes[9] = (byte) (size >> 16);
        bytes[10] = (byte) (size >> 8);
        bytes[11] = (byte) size;
        bytes[12] = (byte) (length >> 24);
        bytes[13] = (byte) (length >> 16);
        bytes[14] = (byte) (length >> 8);
        bytes[15] = (byte) length;
    }

    /**
     * Writes a new block whole in one write: the header, the data (from data[from...], zeros
     * when data is null) and zeros up to its size, so the file ends where the block does.
     */
    void writeWhole(byte[] data, int from) throws IOException {
        byte[] bytes = file.scratch(size);
        putHeader(bytes);
        int zeros = HEADER_SIZE;
        if (data != null) {
            System.arraycopy(data, from, bytes, HEADER_SIZE, length);
            zeros += length;
        }
        for (int i = zeros; i < size; i++) {
            bytes[i] = 0;
        }
        file.write(offset, bytes, 0, size);
    }

    /**
     * Writes the header and, when data is not null, the data from data[from...] after it, in
     * one write: the change's last before its store header, so that from the held bytes it
     * may wait for that (RecordFile.writeLast).
     */
    void writeWithData(byte[] data, int from) throws IOException {
        if (data == null) {
            writeLast();
            return;
        }
        if (held != null && held.length >= HEADER_SIZE + length) {
            byte[] bytes = packHeld();
            System.arraycopy(data, from, bytes, HEADER_SIZE, length);
            file.writeLast(offset, bytes, 0, HEADER_SIZE + length);
            return;
        }
        held = null;
        // The file's scratch buffer may be handed out again before the ending: written now.
        byte[] bytes = file.scratch(HEADER_SIZE + length);
        putHeader(bytes);
        System.arraycopy(data, from, bytes, HEADER_SIZE, length);
        file.write(offset, bytes, 0, HEADER_SIZE + length);
    }

    void readData(byte[] buffer, int position) throws IOException {
        if (position < 0 || position + length > buffer.length) {
            throw new ArrayIndexOutOfBoundsException(file.path);
        }
        file.read(offset + HEADER_SIZE, buffer, position, length);
    }

    void writeData(byte[] data, int from) throws IOException {
        file.write(offset + HEADER_SIZE, data, from, length);
    }

    /** Block size for n data bytes: n + 16 rounded up to a multiple of 16. */
    static int sizeFor(int n) {
        return (n + HEADER_SIZE + 15) & ~15;
    }
}
