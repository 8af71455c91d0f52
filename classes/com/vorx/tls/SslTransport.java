package com.vorx.tls;

import com.vorx.crypto.CryptoUtil;
import com.vorx.crypto.X509Certificate;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.pki.CertificateException;

/**
 * The TLS engine of one connection: it owns the record writer and reader and the
 * handshake, runs the initial handshake and the renegotiations the server asks for, maps
 * failures to alerts and exceptions, and closes the socket once the connection and both
 * application streams are closed.
 */
public final class SslTransport {
    public static final int CREATED = 1;
    public static final int HANDSHAKING = 2;
    public static final int ESTABLISHED = 3;
    public static final int RENEGOTIATING = 4;
    public static final int SHUTTING_DOWN = 5;
    public static final int SHUT_DOWN = 6;
    public static final int CLOSED = 7;

    static final int NOT_HANDED_OUT = 0;
    static final int HANDED_OUT = 1;
    static final int CLOSED_BY_APPLICATION = 2;

    private int state;
    private final boolean autoHandshake = true;
    private final SSLContext context;
    private final SslStreamConnection connection;
    private final SslHandshakeState handshake;
    private final SslOutputStream writer;
    private final SslRecordInputBuffer reader;
    private final SslApplicationOutputStream output;
    private final SslInputStream input;
    private SslSession session;
    private X509Certificate[] handshakeChain;
    /** The server's certificate of the first handshake: renegotiations must present it again. */
    private X509Certificate firstServer;
    private boolean open;
    int inputState;
    int outputState;

    public SslTransport(SslStreamConnection connection, SSLContext context) {
        if (context == null) {
            throw new NullPointerException("SSLContext may not be null!");
        }
        this.connection = connection;
        this.context = context;
        writer = new SslOutputStream(connection.rawOutput(), this);
        reader = new SslRecordInputBuffer(connection.rawInput(), writer);
        output = new SslApplicationOutputStream(this, connection.rawOutput());
        input = new SslInputStream(this, connection.rawInput(), writer);
        handshake = new SslHandshakeState(this, reader, writer, context);
        state = CREATED;
    }

    int getState() {
        return state;
    }

    SSLContext getContext() {
        return context;
    }

    /** Runs the initial handshake once. */
    public synchronized void startHandshake() throws IOException {
        if (state >= ESTABLISHED || isShutDown()) {
            return;
        }
        synchronized (input) {
            synchronized (output) {
                state = HANDSHAKING;
                try {
                    handshake.run(SslHandshakeState.INITIAL);
                    output.setSink(writer);
                    input.setSource(reader);
                    session.valid = true;
                    X509Certificate[] chain = getPeerCertificates();
                    firstServer = chain != null && chain.length > 0 ? chain[0] : null;
                    state = ESTABLISHED;
                } catch (Throwable e) {
                    handshakeFailed(e);
                }
            }
        }
    }

    /** A handshake the server asked for, on the reading thread (which holds the reader). */
    void renegotiate(int mode) throws IOException {
        if (state < ESTABLISHED) {
            startHandshake();
            return;
        }
        if (isShutDown()) {
            return;
        }
        synchronized (reader) {
            synchronized (writer) {
                state = RENEGOTIATING;
                try {
                    handshake.run(mode);
                    state = ESTABLISHED;
                } catch (Throwable e) {
                    handshakeFailed(e);
                }
            }
        }
    }

    /**
     * Answers with handshake_failure unless the peer's fatal alert ended it or the peer never
     * spoke TLS (a plain-text server gets no alert), then shuts down.
     */
    private void handshakeFailed(Throwable e) throws IOException {
        boolean peerFatal = e instanceof SslException && ((SslException) e).getAlert() != null
            && ((SslException) e).getAlert().getLevel() == SslAlert.FATAL;
        if (!peerFatal && !reader.beforeFirstRecord() && state < SHUT_DOWN) {
            try {
                writer.sendAlert(SslAlert.FATAL, SslAlert.HANDSHAKE_FAILURE);
            } catch (Throwable ignored) {
                // the connection fails with the first error
            }
        }
        shutdown(false, false);
        if (e instanceof IOException) {
            throw (IOException) e;
        }
        throw new IOException("Fatal SSL handshake error: " + e.toString());
    }

    public synchronized InputStream getInputStream() throws IOException {
        if (state < ESTABLISHED && autoHandshake) {
            startHandshake();
        }
        return input;
    }

    public synchronized OutputStream getOutputStream() throws IOException {
        if (state < ESTABLISHED && autoHandshake) {
            startHandshake();
        }
        return output;
    }

    /** Ends the protocol: the session kept or invalidated, close_notify sent or not. */
    public void shutdown(boolean keepSession, boolean sendCloseNotify) {
        int before;
        synchronized (this) {
            if (state == SHUTTING_DOWN) {
                return;
            }
            before = state;
            state = SHUTTING_DOWN;
        }
        if (!keepSession && session != null) {
            session.valid = false;
        }
        if (!keepSession && handshake.getSession() != null) {
            handshake.getSession().valid = false;
        }
        if (before >= HANDSHAKING && before <= RENEGOTIATING) {
            try {
                if (before == ESTABLISHED) {
                    writer.flush();
                }
                if (sendCloseNotify) {
                    writer.sendAlert(SslAlert.WARNING, SslAlert.CLOSE_NOTIFY);
                }
            } catch (Throwable ignored) {
                // the peer may be gone already
            }
        }
        synchronized (this) {
            state = SHUT_DOWN;
        }
    }

    /** True once shut down; a closed engine throws. */
    public boolean isShutDown() throws IOException {
        if (state == CLOSED) {
            throw new IOException("Socket already closed.");
        }
        return state == SHUT_DOWN;
    }

    void setOpen(boolean open) {
        this.open = open;
    }

    boolean isOpen() {
        return open;
    }

    /** Closes what the application has let go; the socket once nothing is in use. */
    public synchronized void closeIfUnused() {
        if (inputState == CLOSED_BY_APPLICATION) {
            closeQuietly(connection.rawInput());
        }
        if (outputState == CLOSED_BY_APPLICATION) {
            try {
                connection.rawOutput().close();
            } catch (IOException e) {
                // already gone
            }
        }
        if (!open && inputState != HANDED_OUT && outputState != HANDED_OUT && state != CLOSED) {
            closeTransport();
        }
    }

    private void closeTransport() {
        shutdown(true, true);
        state = CLOSED;
        connection.closeSocket();
    }

    private static void closeQuietly(InputStream in) {
        try {
            in.close();
        } catch (IOException e) {
            // already gone
        }
    }

    public String getPeerKey() {
        return connection.getPeerKey();
    }

    /** This client compares no host name while handshaking; HTTPS checks its host itself. */
    public String getServerName() {
        return null;
    }

    /**
     * The server's certificate of a renegotiation, which has passed the checks of the first:
     * it must be the first's own, byte for byte (a certificate of the same subject with
     * another key is another server; the first's passed the host-name check of HTTPS),
     * CertificateException (reason 7) otherwise.
     */
    void checkRenegotiatedServer(X509Certificate certificate) throws CertificateException {
        if (firstServer == null
            || !CryptoUtil.equalArrays(firstServer.getEncoded(), certificate.getEncoded())) {
            throw new CertificateException("Server certificate changed in renegotiation",
                                           certificate, CertificateException.SITENAME_MISMATCH);
        }
    }

    void setPeerChain(X509Certificate[] chain) {
        handshakeChain = chain;
    }

    void setSession(SslSession session) {
        this.session = session;
    }

    public SslSession getSession() {
        return session;
    }

    public X509Certificate[] getPeerCertificates() {
        return session != null && session.peerChain != null ? session.peerChain : handshakeChain;
    }

    public int getVersion() {
        return session == null ? 0 : session.version;
    }

    public CipherSuite getCipherSuite() {
        return session == null ? null : session.suite;
    }

    SslRecordInputBuffer reader() {
        return reader;
    }
}
