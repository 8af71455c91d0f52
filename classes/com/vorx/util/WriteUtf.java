package com.vorx.util;

/**
 * What DataOutputStream.writeUTF makes of a text: each character's encoded bytes (a NUL
 * and each half of a pair counted as the modified form writes them) and the most one string
 * holds. Every stored file written by writeUTF checks its texts against this one count.
 */
public final class WriteUtf {
    private WriteUtf() {
    }

    /** The most encoded bytes of one writeUTF string. */
    public static final int MAX_BYTES = 65535;

    /** The bytes writeUTF writes for c. */
    public static int bytesOf(char c) {
        return c >= 1 && c <= 0x7F ? 1 : c <= 0x7FF ? 2 : 3;
    }

    /** Whether writeUTF can write the text: its encoded form fits MAX_BYTES. */
    public static boolean fits(String text) {
        int bytes = 0;
        for (int i = 0; i < text.length() && bytes <= MAX_BYTES; i++) {
            bytes += bytesOf(text.charAt(i));
        }
        return bytes <= MAX_BYTES;
    }
}
