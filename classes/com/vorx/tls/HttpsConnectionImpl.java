package com.vorx.tls;

import com.vorx.crypto.GeneralName;
import com.vorx.crypto.X509Certificate;
import com.vorx.crypto.X509Extension;
import com.vorx.net.IdleWatch;
import com.vorx.net.ParsedUrl;
import com.vorx.net.http.HttpConnectionBase;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connection;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.HttpsConnection;
import javax.microedition.io.SecurityInfo;
import javax.microedition.io.SocketConnection;
import javax.microedition.pki.CertificateException;

/**
 * The handler of "https" URLs: the HTTP engine over a TLS connection (through a CONNECT
 * tunnel when a proxy is set), and the server's certificate must name the URL's host.
 */
public class HttpsConnectionImpl extends HttpConnectionBase implements HttpsConnection {
    private static final int DEFAULT_PORT = 443;
    private SslStreamConnection sslConnection;
    /** The socket's input while the handshake runs: closing the connection closes it. */
    private InputStream handshaking;

    public HttpsConnectionImpl() {
        protocol = "https";
        defaultPort = DEFAULT_PORT;
        if (proxy != null) {
            tunnelled = 1;
        }
    }

    private static boolean isProxyKey(String key) {
        return key.length() >= 6 && key.substring(0, 6).toLowerCase().equals("proxy-");
    }

    public String getRequestProperty(String key) {
        return isProxyKey(key) ? field(tunnelProperties, key) : super.getRequestProperty(key);
    }

    protected void setRequestPropertyInternal(String key, String value) {
        if (isProxyKey(key)) {
            putField(tunnelProperties, key, value);
        } else {
            super.setRequestPropertyInternal(key, value);
        }
    }

    protected Connection connect() throws IOException {
        SocketConnection socket = openSocket();
        OutputStream out = socket.openOutputStream();
        InputStream in = socket.openInputStream();
        socketInput = in;
        if (proxy != null) {
            tunnel(in, out, socket);
        }
        sslConnection = openSecure(url, in, out, socket);
        return sslConnection;
    }

    /**
     * The CONNECT exchange with the proxy, bounded as the handshake is: with time-outs it
     * must end within the limit ("Handshake timed out"), and closing the connection ends it.
     * A proxy's 500 is ConnectionNotFoundException, any other failure an IOException.
     */
    private void tunnel(InputStream in, OutputStream out, SocketConnection socket)
            throws IOException {
        IdleWatch watch = timeoutsRequested() ? new IdleWatch(in, IdleWatch.limit()) : null;
        handshaking = in;
        try {
            ensureOpen();
            if (watch != null) {
                watch.reading();
            }
            openTunnel(new DataOutputStream(out), new DataInputStream(in));
        } catch (IOException e) {
            socket.close();
            out.close();
            in.close();
            if (watch != null && watch.expired()) {
                throw new CertificateException("Handshake timed out", null,
                                               CertificateException.VERIFICATION_FAILED);
            }
            String message = e.getMessage();
            if (message != null && message.indexOf(" 500 ") >= 0) {
                throw new ConnectionNotFoundException(message);
            }
            throw e;
        } finally {
            if (watch != null) {
                watch.done();
            }
            handshaking = null;
        }
    }

    /**
     * Closes the connection; a tunnel exchange or handshake in progress ends (its socket
     * input is closed, so the thread that waits in it fails).
     */
    public void close() throws IOException {
        super.close();
        InputStream in = handshaking;
        if (in != null) {
            in.close();
        }
    }

    /**
     * TLS over the socket's streams, then the check that the certificate names the host (a
     * renegotiation must present the same certificate).
     */
    private SslStreamConnection openSecure(ParsedUrl url, InputStream in, OutputStream out,
                                           SocketConnection socket) throws IOException {
        SslStreamConnection ssl = new SslStreamConnection();
        ssl.setHandshakeTimeout(timeoutsRequested());
        ssl.requireHostName(url.host);
        handshaking = in;
        try {
            ensureOpen();
            ssl.openTls(url.host, url.port < 0 ? DEFAULT_PORT : url.port, in, out, socket);
        } catch (Throwable e) {
            in.close();
            out.close();
            if (e instanceof IOException) {
                throw (IOException) e;
            }
            throw new RuntimeException(e.toString());
        } finally {
            handshaking = null;
        }
        socket.close();
        try {
            ssl.checkServerIdentity((X509Certificate) ssl.getServerCertificate());
        } catch (IOException e) {
            ssl.close();
            throw e;
        } catch (RuntimeException e) {
            ssl.close();
            throw e;
        }
        return ssl;
    }

    /**
     * The certificate names the host: a DNS name of its subjectAltName when it has any, else
     * its common name; CertificateException (reason 7) otherwise.
     */
    static void checkIdentity(String host, X509Certificate cert) throws CertificateException {
        X509Extension alt = cert.getExtension("2.5.29.17");
        if (alt != null && matchAltNames(host, alt.getAlternativeNames(), cert)) {
            return;
        }
        String cn = commonName(cert.getSubject(), ';');
        if (cn == null) {
            throw new CertificateException("Common name missing from subject name", cert,
                                           CertificateException.SITENAME_MISMATCH);
        }
        if (!hostMatches(host, cn)) {
            throw new CertificateException(cert, CertificateException.SITENAME_MISMATCH);
        }
    }

    /**
     * True when a DNS name matches the host; false when there is no DNS name (the common
     * name decides); CertificateException when there are DNS names and none matches.
     */
    public static boolean matchAltNames(String host, GeneralName names, X509Certificate cert)
            throws CertificateException {
        boolean sawDns = false;
        for (GeneralName g = names; g != null; g = g.next) {
            if (g.kind == GeneralName.DNS_NAME) {
                sawDns = true;
                if (hostMatches(host, g.text)) {
                    return true;
                }
            }
        }
        if (sawDns) {
            throw new CertificateException("Subject alternative names did not match site name:"
                                           + host, cert, CertificateException.SITENAME_MISMATCH);
        }
        return false;
    }

    /** The value after the first "CN=" up to the next separator; null without one. */
    public static String commonName(String subject, char separator) {
        if (subject == null) {
            return null;
        }
        int at = subject.indexOf("CN=");
        if (at < 0) {
            return null;
        }
        int end = subject.indexOf(separator, at + 3);
        return subject.substring(at + 3, end < 0 ? subject.length() : end);
    }

    /**
     * Equal ignoring case, or "*." standing for exactly one leading label of a host name (never
     * for a part of an IP address).
     */
    public static boolean hostMatches(String host, String name) {
        if (name == null) {
            return false;
        }
        if (host.length() == name.length() && host.toLowerCase().equals(name.toLowerCase())) {
            return true;
        }
        if (!name.startsWith("*.") || isAddress(host)) {
            return false;
        }
        int dot = host.indexOf('.');
        if (dot < 0) {
            return false;
        }
        String rest = host.substring(dot + 1);
        String suffix = name.substring(2);
        return rest.length() == suffix.length() && rest.toLowerCase().equals(suffix.toLowerCase());
    }

    /** Whether the host is written as an IPv4 address: digits and dots only. */
    private static boolean isAddress(String host) {
        for (int i = 0; i < host.length(); i++) {
            char c = host.charAt(i);
            if (c != '.' && (c < '0' || c > '9')) {
                return false;
            }
        }
        return true;
    }

    /** Closes the streams, then the TLS connection; a stream's failure is thrown last. */
    protected void closeTransport(Connection transport, DataInputStream in, DataOutputStream out)
            throws IOException {
        IOException failure = null;
        try {
            if (in != null) {
                in.close();
            }
        } catch (IOException e) {
            failure = e;
        }
        try {
            if (out != null) {
                out.close();
            }
        } catch (IOException e) {
            failure = e;
        }
        try {
            transport.close();
        } catch (IOException e) {
            // the streams decide
        } catch (NullPointerException e) {
            // no transport was made
        }
        if (failure != null) {
            throw failure;
        }
    }

    public SecurityInfo getSecurityInfo() throws IOException {
        ensureOpen();
        sendRequest(false, true);
        return sslConnection.getSecurityInfo();
    }
}
