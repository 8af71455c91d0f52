package com.vorx.io;

import java.io.IOException;
import java.io.InputStream;

/**
 * Whether a stream of records without a count is at its end, asked before the next record
 * rather than learnt from the EOFException of a read past it (an exception, its stack and
 * its dispatch for every file read to its end).
 */
public final class StreamEnd {
    private StreamEnd() {
    }

    /**
     * True only when the stream has no byte left: none available and, where the stream can
     * go back, a byte read answers its end. A stream that cannot go back answers false, and
     * its reader learns the end from its next read as before. The probe's mark replaces any
     * the caller holds; an error of the read or of the reset is thrown.
     */
    public static boolean reached(InputStream in) throws IOException {
        if (in.available() > 0 || !in.markSupported()) {
            return false;
        }
        in.mark(1);
        if (in.read() < 0) {
            return true;
        }
        in.reset();
        return false;
    }
}
