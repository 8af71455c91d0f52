package com.vorx.media;

import java.io.IOException;

/**
 * A stream that broke its contract (a read that answers more bytes than it was asked for):
 * the parsers report it by its own text rather than as damaged media.
 */
final class StreamFault extends IOException {
    StreamFault(String message) {
        super(message);
    }
}
