package com.vorx.tls;

import com.vorx.crypto.Cipher;
import com.vorx.crypto.CryptoUtil;
import com.vorx.crypto.MessageDigest;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

/**
 * The record reader: one decrypted record at a time, read as a byte stream from position 5
 * (the first fragment byte) to count.
 */
public final class SslRecordInputBuffer extends ByteArrayInputStream {
    public static final int CHANGE_CIPHER_SPEC = 20;
    public static final int ALERT = 21;
    public static final int HANDSHAKE = 22;
    public static final int APPLICATION_DATA = 23;
    private static final int HEADER = 5;
    /** The largest fragment, padding and MAC, and the header. */
    private static final int BUFFER = 16384 + 256 + 20 + 5;

    private final InputStream raw;
    private final SslOutputStream writer;
    private boolean firstRecord = true;
    private int hashStart = HEADER;
    private Cipher cipher;
    private SslRecordMac mac;
    private int cipherKind = 1;
    private int blockSize = 1;
    private boolean atRecordBoundary = true;

    SslRecordInputBuffer(InputStream raw, SslOutputStream writer) {
        super(new byte[BUFFER]);
        this.raw = raw;
        this.writer = writer;
        pos = HEADER;
        count = HEADER;
    }

    public synchronized void setCipherState(Cipher cipher, SslRecordMac mac, int kind) {
        this.cipher = cipher;
        this.mac = mac;
        this.cipherKind = kind;
        this.blockSize = cipher == null || kind != 2 ? 1 : cipher.getBlockSize();
    }

    boolean isAtRecordBoundary() {
        return atRecordBoundary;
    }

    /** Whether the peer has yet to send the start of a TLS record. */
    boolean beforeFirstRecord() {
        return firstRecord;
    }

    /** Reads the next record (skipping empty application records); returns its type. */
    public synchronized int readRecord() throws IOException {
        int type;
        do {
            type = readOneRecord();
        } while (type == APPLICATION_DATA && count == pos);
        return type;
    }

    private int readOneRecord() throws IOException {
        atRecordBoundary = true;
        int have = 0;
        if (firstRecord) {
            CryptoUtil.readFully(raw, buf, 0, 2);
            atRecordBoundary = false;
            if (buf[0] != HANDSHAKE && buf[0] != ALERT) {
                throw new SslException("Invalid SSL message, peer seems to be talking plain!");
            }
            firstRecord = false;
            have = 2;
        }
        CryptoUtil.readFully(raw, buf, have, HEADER - have);
        atRecordBoundary = false;
        int version = ((buf[1] & 0xFF) << 8) | (buf[2] & 0xFF);
        if ((version >> 8) != 3) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.DECODE_ERROR);
            throw new SslException("Record version mismatch: " + SslUtil.versionHex(version));
        }
        int length = ((buf[3] & 0xFF) << 8) | (buf[4] & 0xFF);
        if (length + HEADER > BUFFER) {
            writer.sendAlert(SslAlert.FATAL, SslAlert.RECORD_OVERFLOW);
            throw new SslException("Invalid SSL message, too long: " + length);
        }
        CryptoUtil.readFully(raw, buf, HEADER, length);
        try {
            length = unprotect(length);
        } catch (SslException e) {
            throw e;
        } catch (Exception e) {
            throw new SslException("Unable to process incoming SSL message: " + e.toString());
        }
        pos = HEADER;
        count = HEADER + length;
        hashStart = HEADER;
        mark = HEADER;
        return buf[0];
    }

    /** Decrypts, strips padding and checks the MAC; returns the content length. */
    private int unprotect(int length) throws Exception {
        if (cipher != null) {
            cipher.update(buf, HEADER, length, buf, HEADER);
            if (cipherKind == 2) {
                int pad = buf[HEADER + length - 1] & 0xFF;
                if (writer.getVersion() < 0x0301) {
                    if (pad > blockSize) {
                        writer.sendAlert(SslAlert.FATAL, SslAlert.BAD_RECORD_MAC);
                        throw new SslException("SSLv3 padding length error: " + pad);
                    }
                } else if (!tlsPaddingValid(length, pad)) {
                    badMac();
                }
                length -= pad + 1;
            }
        }
        if (mac != null) {
            length = mac.check(buf[0], buf, HEADER, length);
            if (length < 0) {
                badMac();
            }
        }
        return length;
    }

    /** RFC 2246 padding: up to 255 bytes, each holding the pad length, within the record. */
    private boolean tlsPaddingValid(int length, int pad) {
        int macLength = mac == null ? 0 : mac.getMacLength();
        if (pad + 1 + macLength > length) {
            return false;
        }
        for (int i = 1; i <= pad; i++) {
            if ((buf[HEADER + length - 1 - i] & 0xFF) != pad) {
                return false;
            }
        }
        return true;
    }

    private void badMac() throws IOException {
        writer.sendAlert(SslAlert.FATAL, SslAlert.BAD_RECORD_MAC);
        throw new SslException("Bad Record MAC.");
    }

    /** The next byte of the record; the end of the record is a protocol failure. */
    public int readByte() throws IOException {
        int b = read();
        if (b < 0) {
            throw new SslException("Invalid SSL message (EOF)!");
        }
        return b;
    }

    public int readShort() throws IOException {
        return (readByte() << 8) | readByte();
    }

    public int read24() throws IOException {
        return (readByte() << 16) | (readByte() << 8) | readByte();
    }

    public void readFully(byte[] b, int offset, int length) throws IOException {
        if (read(b, offset, length) != length && length != 0) {
            throw new SslException("Invalid SSL message (EOF)!");
        }
    }

    public byte[] readOpaque8() throws IOException {
        return readBytes(readByte());
    }

    public byte[] readOpaque16() throws IOException {
        return readBytes(readShort());
    }

    public byte[] readOpaque24() throws IOException {
        return readBytes(read24());
    }

    private byte[] readBytes(int n) throws IOException {
        if (n > count - pos) {
            throw new SslException("Invalid SSL message (EOF)!");
        }
        byte[] b = new byte[n];
        readFully(b, 0, n);
        return b;
    }

    /** Feeds the bytes consumed since the last call to both handshake digests. */
    public synchronized void hashHandshake(MessageDigest md5, MessageDigest sha) {
        md5.updateRange(buf, hashStart, pos - hashStart);
        sha.updateRange(buf, hashStart, pos - hashStart);
        hashStart = pos;
    }

    /** The 24-bit length of the handshake message that starts at the read position. */
    int peekMessageLength() {
        return ((buf[pos + 1] & 0xFF) << 16) | ((buf[pos + 2] & 0xFF) << 8) | (buf[pos + 3] & 0xFF);
    }

    /** The 24-bit length at the read position; 0 past the record's end. */
    int peekLength24() {
        if (count - pos < 3) {
            return 0;
        }
        return ((buf[pos] & 0xFF) << 16) | ((buf[pos + 1] & 0xFF) << 8) | (buf[pos + 2] & 0xFF);
    }

    /** Moves the rest of the current record to out. */
    void drainTo(ByteArrayOutputStream out) {
        out.write(buf, pos, count - pos);
        pos = count;
    }

    /** The read position inside the buffer. */
    int position() {
        return pos;
    }

    /** A copy of the buffer's bytes [from, pos). */
    byte[] bytesFrom(int from) {
        byte[] out = new byte[pos - from];
        System.arraycopy(buf, from, out, 0, out.length);
        return out;
    }

    /** Whether the socket has bytes waiting. */
    public boolean rawAvailable() throws IOException {
        return raw.available() > 0;
    }

    /** Makes the bytes the current content, as if a record had brought them. */
    public synchronized void setContent(byte[] content) {
        if (content.length + HEADER > buf.length) {
            buf = new byte[content.length + HEADER];
        }
        System.arraycopy(content, 0, buf, HEADER, content.length);
        pos = HEADER;
        count = HEADER + content.length;
        hashStart = HEADER;
        mark = HEADER;
    }
}
