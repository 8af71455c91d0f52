package com.vorx.util;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;

/**
 * A stored file of writeUTF strings one after another, read whole: its readers ask
 * available() whether another string follows instead of catching the EOFException of a read
 * past the end (an exception and its stack trace for every file read at start). A string cut
 * short at the end still ends its read with EOFException.
 */
public final class UtfSequence {
    private UtfSequence() {
    }

    /** The stream's bytes to its end, as a stream whose available() is what is left. */
    public static DataInputStream readWhole(InputStream in) throws IOException {
        // A file's stream knows what is left of it: the buffer then never grows.
        ByteArrayOutputStream bytes = new ByteArrayOutputStream(Math.max(512, in.available()));
        byte[] block = new byte[512];
        int n;
        while ((n = in.read(block, 0, block.length)) != -1) {
            bytes.write(block, 0, n);
        }
        return new DataInputStream(new ByteArrayInputStream(bytes.toByteArray()));
    }
}
