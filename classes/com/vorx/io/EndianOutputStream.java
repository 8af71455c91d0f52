package com.vorx.io;

import java.io.IOException;
import java.io.OutputStream;

/**
 * An output stream that writes 16- and 32-bit values in either byte order, each through
 * one call of the range write. Subclasses that know their length and position answer them
 * and may seek and change the length.
 */
public abstract class EndianOutputStream extends OutputStream {
    protected byte[] scratch;

    protected EndianOutputStream() {
        scratch = new byte[8];
    }

    public void write(int b) throws IOException {
        scratch[0] = (byte) b;
        write(scratch, 0, 1);
    }

    public int length() throws IOException {
        return -1;
    }

    public int position() throws IOException {
        return -1;
    }

    public void seek(int position) throws IOException {
        throw new IOException();
    }

    public void setLength(int length) throws IOException {
        throw new IOException();
    }

    public void writeShort(int value, boolean bigEndian) throws IOException {
        if (bigEndian) {
            scratch[0] = (byte) (value >> 8);
            scratch[1] = (byte) value;
        } else {
            scratch[0] = (byte) value;
            scratch[1] = (byte) (value >> 8);
        }
        write(scratch, 0, 2);
    }

    public void writeInt(int value, boolean bigEndian) throws IOException {
        for (int i = 0; i < 4; i++) {
            int shift = bigEndian ? 24 - 8 * i : 8 * i;
            scratch[i] = (byte) (value >> shift);
        }
        write(scratch, 0, 4);
    }

    public void writeInts(int[] values, int offset, int count, boolean bigEndian)
            throws IOException {
        for (int i = 0; i < count; i++) {
            writeInt(values[offset + i], bigEndian);
        }
    }

    public void writeShortLE(int value) throws IOException {
        writeShort(value, false);
    }

    public void writeIntBE(int value) throws IOException {
        writeInt(value, true);
    }
}
