package com.vorx.net.http;

/**
 * The fixed pieces of a request head as bytes, and the buffer sizes the properties choose:
 * made at a connection's first use, not at start-up (HttpConnectionBase is initialised at
 * start-up, as the connection classes named by text are).
 */
final class RequestPieces {
    static final int INPUT_BUFFER_SIZE =
            sizeProperty("com.sun.midp.io.http.inputBufferSize", 256, 0);
    static final int OUTPUT_BUFFER_SIZE =
            sizeProperty("com.sun.midp.io.http.outputBufferSize", 2048, 33);
    /** Bytes of body an output buffer holds: 24 in front and 8 behind stay for the chunk frame. */
    static final int OUTPUT_DATA_SIZE = OUTPUT_BUFFER_SIZE - 32;

    static final byte[] HTTP_1_1 = RequestHead.bytesOf(" HTTP/1.1\r\n");
    static final byte[] CRLF = RequestHead.bytesOf("\r\n");
    static final byte[] COLON = RequestHead.bytesOf(": ");
    static final byte[] CONTENT_LENGTH = RequestHead.bytesOf("Content-Length: ");
    static final byte[] USER_AGENT = RequestHead.bytesOf("User-Agent: ");
    static final byte[] UNTRUSTED = RequestHead.bytesOf(" UNTRUSTED/1.0");

    private RequestPieces() {
    }

    private static int sizeProperty(String key, int defaultSize, int least) {
        String text = System.getProperty(key);
        if (text != null) {
            try {
                int size = Integer.parseInt(text);
                if (size >= least) {
                    return size;
                }
            } catch (NumberFormatException e) {
                // The default.
            }
        }
        return defaultSize;
    }
}
