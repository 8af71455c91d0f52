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
    /** The bytes of the header when it is read or written on its own; made at first use. */
    private byte[] header;

    RecordBlock(RecordFile file) {
        this.file = file;
    }

    /** Reads the header at a data offset; a header that cannot be one is damage. */
    void load(int at) throws IOException {
        if (header == null) {
            header = new byte[HEADER_SIZE];
        }
        if (file.read(at, header, 0, HEADER_SIZE) < HEADER_SIZE) {
            throw new IOException("damaged");
        }
        parse(header, 0, at);
    }

    /** Takes the header of the block at data offset at from bytes[position...]. */
    void parse(byte[] bytes, int position, int at) throws IOException {
        // The four big-endian words read in place: a packing parses every block of the store.
        int p = position;
        offset = at;
        id = (bytes[p] << 24) | ((bytes[p + 1] & 0xff) << 16) | ((bytes[p + 2] & 0xff) << 8)
                | (bytes[p + 3] & 0xff);
        prev = (bytes[p + 4] << 24) | ((bytes[p + 5] & 0xff) << 16)
                | ((bytes[p + 6] & 0xff) << 8) | (bytes[p + 7] & 0xff);
        size = (bytes[p + 8] << 24) | ((bytes[p + 9] & 0xff) << 16)
                | ((bytes[p + 10] & 0xff) << 8) | (bytes[p + 11] & 0xff);
        length = (bytes[p + 12] << 24) | ((bytes[p + 13] & 0xff) << 16)
                | ((bytes[p + 14] & 0xff) << 8) | (bytes[p + 15] & 0xff);
        if (size < HEADER_SIZE || (size & 15) != 0 || prev < 0 || prev >= at
                || (id >= 0 && (length < 0 || length > size - HEADER_SIZE))) {
            throw new IOException("damaged");
        }
    }

    void write() throws IOException {
        if (header == null) {
            header = new byte[HEADER_SIZE];
        }
        RecordFile.writeInt(id, header, 0);
        RecordFile.writeInt(prev, header, 4);
        RecordFile.writeInt(size, header, 8);
        RecordFile.writeInt(length, header, 12);
        file.write(offset, header, 0, HEADER_SIZE);
    }

    /**
     * Writes a new block whole in one write: the header, the data (from data[from...], zeros
     * when data is null) and zeros up to its size, so the file ends where the block does.
     */
    void writeWhole(byte[] data, int from) throws IOException {
        byte[] bytes = new byte[size];
        RecordFile.writeInt(id, bytes, 0);
        RecordFile.writeInt(prev, bytes, 4);
        RecordFile.writeInt(size, bytes, 8);
        RecordFile.writeInt(length, bytes, 12);
        if (data != null) {
            System.arraycopy(data, from, bytes, HEADER_SIZE, length);
        }
        file.write(offset, bytes, 0, size);
    }

    /**
     * Writes the header and, when data is not null, the data from data[from...] after it, in
     * one write.
     */
    void writeWithData(byte[] data, int from) throws IOException {
        if (data == null) {
            write();
            return;
        }
        byte[] bytes = new byte[HEADER_SIZE + length];
        RecordFile.writeInt(id, bytes, 0);
        RecordFile.writeInt(prev, bytes, 4);
        RecordFile.writeInt(size, bytes, 8);
        RecordFile.writeInt(length, bytes, 12);
        System.arraycopy(data, from, bytes, HEADER_SIZE, length);
        file.write(offset, bytes, 0, bytes.length);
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
