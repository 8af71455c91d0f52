package com.vorx.io;

import java.io.DataOutput;
import java.io.IOException;
import java.io.UTFDataFormatException;

/**
 * The base of the data streams of connection classes; so far the modified UTF-8 writer that
 * DataOutputStream.writeUTF uses. The refusing DataInput and DataOutput half comes with the
 * first connection class that extends it.
 */
public abstract class DataStreamBase {
    /**
     * Writes the string's modified UTF-8 form, its length first as two bytes (high byte
     * first), with one write of the destination.
     */
    public static void writeUTFTo(String string, DataOutput out) throws IOException {
        int length = string.length();
        int bytes = 0;
        for (int i = 0; i < length; i++) {
            char c = string.charAt(i);
            bytes += c >= 1 && c <= 0x7F ? 1 : c <= 0x7FF ? 2 : 3;
        }
        if (bytes >= 65536) {
            throw new UTFDataFormatException();
        }
        byte[] encoded = new byte[bytes + 2];
        encoded[0] = (byte) (bytes >> 8);
        encoded[1] = (byte) bytes;
        int n = 2;
        for (int i = 0; i < length; i++) {
            char c = string.charAt(i);
            if (c >= 1 && c <= 0x7F) {
                encoded[n++] = (byte) c;
            } else if (c <= 0x7FF) {
                encoded[n++] = (byte) (0xC0 | c >> 6);
                encoded[n++] = (byte) (0x80 | (c & 0x3F));
            } else {
                encoded[n++] = (byte) (0xE0 | c >> 12);
                encoded[n++] = (byte) (0x80 | (c >> 6 & 0x3F));
                encoded[n++] = (byte) (0x80 | (c & 0x3F));
            }
        }
        out.write(encoded, 0, encoded.length);
    }
}
