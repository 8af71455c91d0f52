package com.vorx.tls;

import com.vorx.crypto.SecureRandom;
import com.vorx.crypto.X509Certificate;
import com.vorx.net.IdleWatch;
import com.vorx.security.TrustedCertificateStore;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.util.Random;
import javax.microedition.io.Connection;
import javax.microedition.io.SecureConnection;
import javax.microedition.io.SecurityInfo;
import javax.microedition.io.SocketConnection;
import javax.microedition.pki.Certificate;
import javax.microedition.pki.CertificateException;

/**
 * A TLS connection over a socket's streams: the open with its handshake, the application's
 * streams and the security information. The ssl: handler and HTTPS use it.
 */
public class SslStreamConnection implements SecureConnection, SecurityInfo {
    private SSLContext context;
    private SslTransport transport;
    private String host;
    private int port;
    private String peerKey;
    private Connection socket;
    private OutputStream rawOutput;
    private InputStream rawInput;
    /** The socket for its options and addresses; none under HTTPS. */
    SocketConnection socketConnection;
    /** The handshake must end within the time-out limit (the open asked for time-outs). */
    private boolean handshakeTimeout;
    /** The host the server's certificate must name (HTTPS); null when no name is checked. */
    private String namedHost;

    /** Opens TLS to the host and port over the socket's streams, trusting the TLS store. */
    public void openTls(String host, int port, InputStream in, OutputStream out,
                        Connection socket) throws IOException {
        SSLContext ctx = new SSLContext();
        ctx.setAcceptEofWithoutCloseNotify(true);
        X509Certificate[] anchors = TrustedCertificateStore.getForTls().getCertificates(null);
        for (int i = 0; i < anchors.length; i++) {
            ctx.addTrustedCertificate(anchors[i]);
        }
        int clock = new Random(System.currentTimeMillis()).nextInt();
        SecureRandom.getDefault().setSeed(new byte[] {
            (byte) clock, (byte) (clock >> 8), (byte) (clock >> 16), (byte) (clock >> 24) });
        openTls(host, port, in, out, socket, ctx);
    }

    /**
     * With timeouts, a handshake that does not end within the time-out limit
     * (IdleWatch.limit) ends with CertificateException "Handshake timed out".
     */
    public void setHandshakeTimeout(boolean timeouts) {
        handshakeTimeout = timeouts;
    }

    /**
     * The server's certificate must name the host (HttpsConnectionImpl.checkIdentity), checked
     * after the open; a renegotiation must present that certificate again.
     */
    public void requireHostName(String host) {
        namedHost = host;
    }

    /** The host-name check of the server's certificate, when one was asked for. */
    void checkServerIdentity(X509Certificate certificate) throws CertificateException {
        if (namedHost != null) {
            HttpsConnectionImpl.checkIdentity(namedHost, certificate);
        }
    }

    /** The open with the given context. Every failure is a CertificateException. */
    public void openTls(String host, int port, InputStream in, OutputStream out,
                        Connection socket, SSLContext ctx) throws IOException {
        this.host = host;
        this.port = port;
        init(in, out, socket, ctx);
        IdleWatch watch = null;
        if (handshakeTimeout) {
            watch = new IdleWatch(in, IdleWatch.limit());
            watch.reading();
        }
        try {
            transport.startHandshake();
        } catch (Throwable e) {
            transport.closeIfUnused();
            if (watch != null && watch.expired()) {
                throw new CertificateException("Handshake timed out", null,
                                               CertificateException.VERIFICATION_FAILED);
            }
            if (e instanceof CertificateException) {
                throw (CertificateException) e;
            }
            throw new CertificateException(e.getMessage(), null,
                                           CertificateException.VERIFICATION_FAILED);
        } finally {
            if (watch != null) {
                watch.done();
            }
        }
        transport.setOpen(true);
    }

    public void init(InputStream in, OutputStream out, Connection socket, SSLContext ctx) {
        rawInput = in;
        rawOutput = out;
        this.socket = socket;
        context = ctx;
        transport = new SslTransport(this, ctx);
    }

    InputStream rawInput() {
        return rawInput;
    }

    OutputStream rawOutput() {
        return rawOutput;
    }

    public SslTransport getTransport() {
        return transport;
    }

    public InputStream openInputStream() throws IOException {
        if (transport == null || !transport.isOpen()) {
            throw new IOException("Connection closed");
        }
        if (transport.inputState != SslTransport.NOT_HANDED_OUT) {
            throw new IOException("Input stream already opened");
        }
        InputStream in = transport.getInputStream();
        transport.inputState = SslTransport.HANDED_OUT;
        return in;
    }

    public OutputStream openOutputStream() throws IOException {
        if (transport == null || !transport.isOpen()) {
            throw new IOException("Connection closed");
        }
        if (transport.outputState != SslTransport.NOT_HANDED_OUT) {
            throw new IOException("Output stream already opened");
        }
        OutputStream out = transport.getOutputStream();
        transport.outputState = SslTransport.HANDED_OUT;
        return out;
    }

    public DataInputStream openDataInputStream() throws IOException {
        return new DataInputStream(openInputStream());
    }

    public DataOutputStream openDataOutputStream() throws IOException {
        return new DataOutputStream(openOutputStream());
    }

    /** The socket closes once the connection and both streams it handed out are closed. */
    public void close() throws IOException {
        if (transport != null && transport.isOpen()) {
            transport.setOpen(false);
            transport.closeIfUnused();
        }
    }

    public SecurityInfo getSecurityInfo() throws IOException {
        if (transport == null || !transport.isOpen()) {
            throw new IOException("Connection not opened");
        }
        return this;
    }

    public Certificate getServerCertificate() {
        X509Certificate[] chain = transport.getPeerCertificates();
        return chain == null || chain.length == 0 ? null : chain[0];
    }

    public String getProtocolVersion() {
        int v = transport.getVersion();
        return v == 0x0300 ? "3.0" : v == 0x0301 ? "3.1" : "unknown";
    }

    public String getProtocolName() {
        int v = transport.getVersion();
        return v == 0x0300 ? "SSL" : v == 0x0301 ? "TLS" : "unknown";
    }

    public String getCipherSuite() {
        CipherSuite suite = transport.getCipherSuite();
        return suite == null ? null : suite.getName();
    }

    /** The socket whose options and addresses this connection answers with. */
    private SocketConnection getSocket() throws IOException {
        if (socketConnection == null) {
            throw new IOException("no connection");
        }
        return socketConnection;
    }

    public String getAddress() throws IOException {
        return getSocket().getAddress();
    }

    public int getPort() throws IOException {
        return getSocket().getPort();
    }

    public String getLocalAddress() throws IOException {
        return getSocket().getLocalAddress();
    }

    public int getLocalPort() throws IOException {
        return getSocket().getLocalPort();
    }

    public int getSocketOption(byte option) throws IOException {
        return getSocket().getSocketOption(option);
    }

    public void setSocketOption(byte option, int value) throws IOException {
        getSocket().setSocketOption(option, value);
    }

    /** "host:port", the session-cache key of the peer. */
    public String getPeerKey() {
        if (peerKey == null && host != null) {
            peerKey = host + ":" + port;
        }
        return peerKey;
    }

    /** Closes the socket, then its input and output; the socket's failure is reported last. */
    void closeSocket() {
        try {
            if (socket != null) {
                socket.close();
            }
        } catch (IOException e) {
            // the streams are closed all the same
        }
        try {
            rawInput.close();
        } catch (IOException e) {
            // already gone
        }
        try {
            rawOutput.close();
        } catch (IOException e) {
            // already gone
        }
    }
}
