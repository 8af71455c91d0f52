package com.vorx.tls;

import java.io.IOException;

/** An alert: level (1 warning, 2 fatal) and description. */
public final class SslAlert {
    public static final int WARNING = 1;
    public static final int FATAL = 2;

    public static final int CLOSE_NOTIFY = 0;
    public static final int UNEXPECTED_MESSAGE = 10;
    public static final int BAD_RECORD_MAC = 20;
    public static final int RECORD_OVERFLOW = 22;
    public static final int HANDSHAKE_FAILURE = 40;
    public static final int NO_CERTIFICATE = 41;
    public static final int BAD_CERTIFICATE = 42;
    public static final int CERTIFICATE_UNKNOWN = 46;
    public static final int ILLEGAL_PARAMETER = 47;
    public static final int DECODE_ERROR = 50;
    public static final int DECRYPT_ERROR = 51;
    public static final int PROTOCOL_VERSION = 70;
    public static final int INTERNAL_ERROR = 80;

    private static final int[] CODES = {
        0, 10, 20, 21, 22, 30, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 60, 70, 71, 80,
        90, 100,
    };
    private static final String[] NAMES = {
        "close notify", "unexpected message", "bad record mac", "decryption failed",
        "record overflow", "decompression failure", "handshake failure", "no certificate",
        "bad certificate", "unsupported certificate", "certificate revoked",
        "certificate expired", "certificate unknown", "illegal parameter", "unknown ca",
        "access denied", "decode error", "decrypt error", "export restriction",
        "protocol version", "insufficient security", "internal error", "user canceled",
        "no renegotiation",
    };

    private final int level;
    private final int description;

    /** For sending under the version; SSL 3.0 has no codes for some descriptions. */
    public SslAlert(int version, int level, int description) {
        this.level = level;
        this.description = mapDescription(version, description);
    }

    private SslAlert(int level, int description, boolean received) {
        this.level = level;
        this.description = description;
    }

    public static SslAlert read(SslRecordInputBuffer in) throws IOException {
        int level = in.readByte();
        return new SslAlert(level, in.readByte(), true);
    }

    static int mapDescription(int version, int description) {
        if (version < 0x0300) {
            throw new RuntimeException("Invalid protocol version " + SslUtil.versionHex(version));
        }
        if (version < 0x0301 && (description == 22 || description == 51 || description == 60
                                 || description == 70 || description == 80)) {
            return HANDSHAKE_FAILURE;
        }
        return description;
    }

    public int getLevel() {
        return level;
    }

    public int getDescription() {
        return description;
    }

    public void writeTo(SslOutputStream out) throws IOException {
        out.write(level);
        out.write(description);
    }

    public String toString() {
        String prefix = level == WARNING ? "Alert Warning: "
            : level == FATAL ? "Alert Fatal: " : "Unknown alert level " + level + ":";
        for (int i = 0; i < CODES.length; i++) {
            if (CODES[i] == description) {
                return prefix + NAMES[i];
            }
        }
        return prefix + "Unknown alert type " + description;
    }
}
