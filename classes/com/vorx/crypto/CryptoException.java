package com.vorx.crypto;

/**
 * The failure of the cryptographic library. The reason code is not kept; the message says
 * what failed. Making one prints nothing: callers that expect failures (signature checks,
 * certificate walks) decide themselves what to report.
 */
public class CryptoException extends Exception {
    /** Algorithm, mode or name not available. */
    public static final int NOT_AVAILABLE = 1;
    /** Unsuitable key or data length. */
    public static final int BAD_LENGTH = 2;
    /** Malformed signature block. */
    public static final int BAD_SIGNATURE = 3;
    /** Bad padding. */
    public static final int BAD_PADDING = 4;
    /** Output buffer too short, or a block of the wrong format. */
    public static final int BAD_BLOCK = 5;
    /** Data length not a multiple of the block size. */
    public static final int NOT_BLOCK_MULTIPLE = 6;

    public CryptoException(String message, int reason) {
        super(message);
    }
}
