package com.vorx.tls;

import com.vorx.crypto.Cipher;
import com.vorx.crypto.MessageDigest;
import java.io.IOException;
import java.io.OutputStream;

/**
 * The record writer: bytes are collected into one record in place (header, fragment, room
 * for MAC and padding), MACed, encrypted and sent with the header in one write.
 */
public final class SslOutputStream extends OutputStream {
    static final int HEADER = 5;
    static final int MAX_FRAGMENT = 4096;
    private static final int BUFFER = 4153;

    private final byte[] buffer = new byte[BUFFER];
    private int position = HEADER;
    private int hashStart = HEADER;
    private final OutputStream raw;
    private final SslTransport transport;
    private int version = 0x0300;
    private Cipher cipher;
    private SslRecordMac mac;
    private int cipherKind = 1;
    private int blockSize = 1;

    SslOutputStream(OutputStream raw, SslTransport transport) {
        this.raw = raw;
        this.transport = transport;
    }

    public synchronized void setVersion(int version) {
        this.version = version;
        position = HEADER;
        hashStart = HEADER;
    }

    public int getVersion() {
        return version;
    }

    /** MAC and encrypt with these from the next record on. */
    public synchronized void setCipherState(Cipher cipher, SslRecordMac mac, int kind) {
        this.cipher = cipher;
        this.mac = mac;
        this.cipherKind = kind;
        this.blockSize = cipher == null || kind != 2 ? 1 : cipher.getBlockSize();
    }

    public synchronized void write(int b) throws IOException {
        buffer[position++] = (byte) b;
        if (position - HEADER == MAX_FRAGMENT) {
            sendRecord(SslRecordInputBuffer.APPLICATION_DATA);
        }
    }

    public synchronized void write(byte[] data, int offset, int length) throws IOException {
        while (length > 0) {
            int n = Math.min(length, MAX_FRAGMENT - (position - HEADER));
            System.arraycopy(data, offset, buffer, position, n);
            position += n;
            offset += n;
            length -= n;
            if (position - HEADER == MAX_FRAGMENT) {
                sendRecord(SslRecordInputBuffer.APPLICATION_DATA);
            }
        }
    }

    public void writeByte(int b) throws IOException {
        write(b);
    }

    public void writeShort(int v) throws IOException {
        write(v >> 8);
        write(v);
    }

    public void write24(int v) throws IOException {
        write(v >> 16);
        write(v >> 8);
        write(v);
    }

    public void writeOpaque8(byte[] data) throws IOException {
        int n = data == null ? 0 : data.length;
        write(n);
        if (n > 0) {
            write(data, 0, n);
        }
    }

    public void writeOpaque16(byte[] data) throws IOException {
        int n = data == null ? 0 : data.length;
        writeShort(n);
        if (n > 0) {
            write(data, 0, n);
        }
    }

    public void writeOpaque24(byte[] data) throws IOException {
        int n = data == null ? 0 : data.length;
        write24(n);
        if (n > 0) {
            write(data, 0, n);
        }
    }

    /** Feeds the bytes written since the last call to both handshake digests. */
    public synchronized void hashHandshake(MessageDigest md5, MessageDigest sha) {
        md5.updateRange(buffer, hashStart, position - hashStart);
        sha.updateRange(buffer, hashStart, position - hashStart);
        hashStart = position;
    }

    /** Sends what is buffered as one record of the type; nothing when nothing is buffered. */
    public synchronized void flushType(int type) throws IOException {
        if (position > HEADER) {
            sendRecord(type);
        }
    }

    public void flush() throws IOException {
        flushType(SslRecordInputBuffer.APPLICATION_DATA);
    }

    private void sendRecord(int type) throws IOException {
        buffer[0] = (byte) type;
        int length = position - HEADER;
        try {
            if (mac != null) {
                length = mac.append((byte) type, buffer, HEADER, length);
            }
            if (cipher != null) {
                if (cipherKind == 2) {
                    int pad = blockSize - length % blockSize;
                    byte fill = version < 0x0301 ? 0 : (byte) (pad - 1);
                    for (int i = 0; i < pad - 1; i++) {
                        buffer[HEADER + length + i] = fill;
                    }
                    buffer[HEADER + length + pad - 1] = (byte) (pad - 1);
                    length += pad;
                }
                cipher.update(buffer, HEADER, length, buffer, HEADER);
            }
        } catch (Exception e) {
            throw new SslException("Unable to encrypt SSL message: " + e.toString());
        }
        buffer[1] = (byte) (version >> 8);
        buffer[2] = (byte) version;
        buffer[3] = (byte) (length >> 8);
        buffer[4] = (byte) length;
        try {
            raw.write(buffer, 0, HEADER + length);
            raw.flush();
        } catch (IOException e) {
            if (transport.getState() < SslTransport.SHUTTING_DOWN) {
                transport.shutdown(false, false);
            }
            throw e;
        } finally {
            position = HEADER;
            hashStart = HEADER;
        }
    }

    /** Drops unsent bytes and sends the alert; a fatal one shuts the transport down. */
    public synchronized void sendAlert(int level, int description) throws IOException {
        position = HEADER;
        hashStart = HEADER;
        if (transport.getState() < SslTransport.SHUT_DOWN) {
            SslAlert alert = new SslAlert(version, level, description);
            alert.writeTo(this);
            flushType(SslRecordInputBuffer.ALERT);
        }
        if (level == SslAlert.FATAL) {
            transport.shutdown(false, false);
        }
    }
}
