package com.vorx.tls;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;

/**
 * The application's input: the socket until the handshake is done, then the records'
 * application data. Alerts and the server's hello_request are handled as they arrive.
 * Marks are not supported (InputStream's own mark, reset and markSupported): the bytes come
 * one record at a time, and a record's buffer cannot go back past the record before it.
 */
final class SslInputStream extends InputStream {
    private final SslTransport transport;
    private InputStream source;
    private SslRecordInputBuffer records;
    private final SslOutputStream writer;
    private final byte[] one = new byte[1];

    SslInputStream(SslTransport transport, InputStream raw, SslOutputStream writer) {
        this.transport = transport;
        this.source = raw;
        this.writer = writer;
    }

    void setSource(SslRecordInputBuffer reader) {
        records = reader;
        source = reader;
    }

    public int read() throws IOException {
        return read(one, 0, 1) == 1 ? one[0] & 0xFF : -1;
    }

    public int read(byte[] b, int offset, int length) throws IOException {
        InputStream from = source;
        synchronized (from) {
            if (transport.isShutDown()) {
                return -1;
            }
            if (from == records && records.available() == 0 && !fill()) {
                return -1;
            }
            if (transport.isShutDown() && records.available() == 0) {
                return -1;
            }
            return source.read(b, offset, length);
        }
    }

    /** Reads records until application data comes; false at an orderly end. */
    private boolean fill() throws IOException {
        try {
            readRecord();
            return true;
        } catch (EOFException e) {
            if (records.isAtRecordBoundary()
                && transport.getContext().acceptsEofWithoutCloseNotify()) {
                transport.shutdown(true, false);
                return false;
            }
            transport.shutdown(false, false);
            throw e;
        } catch (InterruptedIOException e) {
            if (records.isAtRecordBoundary()) {
                throw e;
            }
            transport.shutdown(false, true);
            throw new IOException("Unrecoverable timeout!");
        } catch (IOException e) {
            if (transport.getState() == SslTransport.CLOSED) {
                return false;
            }
            transport.shutdown(false, true);
            throw e;
        } catch (RuntimeException e) {
            transport.shutdown(false, true);
            throw new IOException("Unexpected SSL error: " + e.toString());
        }
    }

    private void readRecord() throws IOException {
        while (true) {
            int type = records.readRecord();
            if (type == SslRecordInputBuffer.APPLICATION_DATA) {
                return;
            }
            if (type == SslRecordInputBuffer.ALERT) {
                SslAlert alert = SslAlert.read(records);
                if (alert.getLevel() == SslAlert.WARNING
                    && alert.getDescription() == SslAlert.CLOSE_NOTIFY) {
                    transport.shutdown(true, true);
                    return;
                }
                throw new SslException("Peer sent alert: " + alert);
            }
            if (type == SslRecordInputBuffer.HANDSHAKE) {
                int message = records.readByte();
                if (message != 0) {
                    writer.sendAlert(SslAlert.FATAL, SslAlert.UNEXPECTED_MESSAGE);
                    throw new SslException("Received unexpected handshake message: " + message);
                }
                records.read24();
                transport.renegotiate(SslHandshakeState.RENEGOTIATION);
                if (records.available() > 0) {
                    return;
                }
            } else {
                writer.sendAlert(SslAlert.FATAL, SslAlert.UNEXPECTED_MESSAGE);
                throw new SslException("Received unexpected message: "
                                       + SslUtil.contentTypeName(type));
            }
        }
    }

    public int available() throws IOException {
        InputStream from = source;
        synchronized (from) {
            if (transport.isShutDown()) {
                return -1;
            }
            int n = from.available();
            if (n > 0 || from != records) {
                return n;
            }
            if (records.rawAvailable()) {
                fill();
            }
            return transport.isShutDown() ? 0 : records.available();
        }
    }

    public void close() throws IOException {
        synchronized (this) {
            if (transport.inputState == SslTransport.HANDED_OUT) {
                transport.inputState = SslTransport.CLOSED_BY_APPLICATION;
            }
        }
        transport.closeIfUnused();
    }
}
