package com.vorx.tls;

import com.vorx.crypto.CryptoUtil;
import com.vorx.crypto.Hmac;
import com.vorx.crypto.MessageDigest;

/** The MAC of the records of one direction: the SSL 3.0 construction or TLS's HMAC. */
public final class SslRecordMac {
    private final boolean ssl3;
    private final byte[] secret;
    private final MessageDigest digest;
    private final byte[] pad1;
    private final byte[] pad2;
    private final Hmac hmac;
    private final byte[] sequence = new byte[8];
    private final byte[] header = new byte[5];
    private final int macLength;
    private final int version;

    /** SSL 3.0: the digest, its pads and the secret. */
    SslRecordMac(MessageDigest digest, byte[] secret, int padLength) {
        ssl3 = true;
        version = 0x0300;
        this.digest = digest;
        this.secret = secret;
        this.hmac = null;
        pad1 = new byte[padLength];
        pad2 = new byte[padLength];
        for (int i = 0; i < padLength; i++) {
            pad1[i] = 0x36;
            pad2[i] = 0x5c;
        }
        macLength = digest.getDigestLength();
    }

    /** TLS: an HMAC keyed with the secret. */
    SslRecordMac(Hmac hmac, int version) {
        ssl3 = false;
        this.version = version;
        this.hmac = hmac;
        this.digest = null;
        this.secret = null;
        pad1 = null;
        pad2 = null;
        macLength = hmac.getMacLength();
    }

    public int getMacLength() {
        return macLength;
    }

    /**
     * The MAC of the fragment buffer[offset, offset + length) of the record type buffer[0]
     * (the record's header byte), written at out; advances the sequence number.
     */
    void compute(byte type, byte[] buffer, int offset, int length, byte[] out, int outOffset) {
        if (ssl3) {
            digest.update(secret);
            digest.update(pad1);
            digest.update(sequence);
            digest.updateByte(type);
            digest.updateByte((byte) (length >> 8));
            digest.updateByte((byte) length);
            digest.updateRange(buffer, offset, length);
            byte[] inner = digest.digest();
            digest.update(secret);
            digest.update(pad2);
            digest.update(inner);
            digest.digestInto(out, outOffset);
        } else {
            header[0] = type;
            header[1] = (byte) (version >> 8);
            header[2] = (byte) version;
            header[3] = (byte) (length >> 8);
            header[4] = (byte) length;
            hmac.update(sequence);
            hmac.update(header);
            hmac.update(buffer, offset, length);
            hmac.doFinal(out, outOffset);
        }
        CryptoUtil.incrementCounter(sequence);
    }

    /** Appends the MAC after the fragment; returns the new length. */
    int append(byte type, byte[] buffer, int offset, int length) {
        compute(type, buffer, offset, length, buffer, offset + length);
        return length + macLength;
    }

    /** The fragment's length without its MAC, or -1 when the MAC does not match. */
    int check(byte type, byte[] buffer, int offset, int length) {
        int n = length - macLength;
        if (n < 0) {
            return -1;
        }
        byte[] expected = new byte[macLength];
        compute(type, buffer, offset, n, expected, 0);
        return CryptoUtil.equalRange(expected, 0, buffer, offset + n, macLength) ? n : -1;
    }
}
