package com.vorx.tls;

import com.vorx.crypto.CryptoBag;
import com.vorx.crypto.CryptoUtil;
import com.vorx.crypto.Hmac;
import com.vorx.crypto.SecurityProvider;

/** Texts and the TLS 1.0 pseudo-random function. */
public final class SslUtil {
    private SslUtil() {
    }

    /** The big-endian bytes without leading zero bytes as hex pairs joined by ":"; "00" for 0. */
    public static String versionHex(int value) {
        if (value == 0) {
            return "00";
        }
        int n = 4;
        while ((value >>> (8 * (n - 1))) == 0) {
            n--;
        }
        byte[] bytes = new byte[n];
        for (int i = 0; i < n; i++) {
            bytes[i] = (byte) (value >>> (8 * (n - 1 - i)));
        }
        return CryptoUtil.toHex(bytes);
    }

    /** "major.minor". */
    public static String versionString(int version) {
        return ((version >> 8) & 0xFF) + "." + (version & 0xFF);
    }

    public static String contentTypeName(int type) {
        switch (type) {
        case SslRecordInputBuffer.CHANGE_CIPHER_SPEC:
            return "change cipher spec";
        case SslRecordInputBuffer.ALERT:
            return "alert";
        case SslRecordInputBuffer.HANDSHAKE:
            return "handshake";
        case SslRecordInputBuffer.APPLICATION_DATA:
            return "application data";
        default:
            return "(unknown: " + type + ")";
        }
    }

    /** HMAC(A(i) ‖ seed) blocks, A(0) = seed, A(i) = HMAC(A(i-1)); whole blocks only. */
    public static byte[] pHash(String macName, byte[] secret, byte[] seed, int length) {
        try {
            Hmac mac = SecurityProvider.getInstance().getMac(macName,
                                                               CryptoBag.newSecretKey(secret));
            int size = mac.getMacLength();
            int blocks = (length - 1) / size + 1;
            byte[] out = new byte[blocks * size];
            byte[] a = seed;
            for (int i = 0; i < blocks; i++) {
                mac.update(a);
                a = mac.doFinal();
                mac.update(a);
                mac.update(seed);
                mac.doFinal(out, i * size);
            }
            return out;
        } catch (Exception e) {
            throw new RuntimeException(e.getMessage());
        }
    }

    /** The TLS 1.0 PRF: P_MD5 over the first half of the secret XOR P_SHA1 over the second. */
    public static byte[] prf(byte[] secret, byte[] label, byte[] seed, int length) {
        byte[] labelSeed = CryptoUtil.concat(label, seed);
        int half = (secret.length + 1) / 2;
        byte[] s1 = new byte[half];
        byte[] s2 = new byte[half];
        System.arraycopy(secret, 0, s1, 0, half);
        System.arraycopy(secret, secret.length - half, s2, 0, half);
        byte[] md5 = pHash("HmacMD5", s1, labelSeed, length);
        byte[] sha = pHash("HmacSHA1", s2, labelSeed, length);
        byte[] out = new byte[length];
        for (int i = 0; i < length; i++) {
            out[i] = (byte) (md5[i] ^ sha[i]);
        }
        wipe(md5);
        wipe(sha);
        return out;
    }

    public static void wipe(byte[] bytes) {
        CryptoUtil.zero(bytes);
    }
}
