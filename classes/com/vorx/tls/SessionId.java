package com.vorx.tls;

import com.vorx.crypto.CryptoUtil;
import java.io.IOException;

/** A session identifier: 0 to 32 bytes as the server sent them. */
public final class SessionId {
    private final byte[] bytes;

    public SessionId(byte[] bytes) {
        this.bytes = bytes;
    }

    public static SessionId read(SslRecordInputBuffer in) throws IOException {
        return new SessionId(in.readOpaque8());
    }

    public void writeTo(SslOutputStream out) throws IOException {
        out.writeOpaque8(bytes);
    }

    public boolean isEmpty() {
        return bytes.length == 0;
    }

    public int length() {
        return bytes.length;
    }

    public boolean equals(Object o) {
        return o instanceof SessionId && CryptoUtil.equalArrays(bytes, ((SessionId) o).bytes);
    }

    public int hashCode() {
        int h = 0;
        for (int i = 0; i < bytes.length; i++) {
            h += bytes[i] & 0xFF;
            h = (h << 3) | (h >> 29);
        }
        return h;
    }

    public String toString() {
        return "id: " + CryptoUtil.toHex(bytes);
    }

    public String shortText() {
        return CryptoUtil.toHexString(bytes, 0, Math.min(8, bytes.length)) + "...";
    }
}
