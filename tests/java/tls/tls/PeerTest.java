package tls;

import com.vorx.crypto.MessageDigest;
import com.vorx.tls.SSLContext;
import com.vorx.tls.SslConnectionImpl;
import com.vorx.tls.SslSession;
import com.vorx.tls.SslStreamConnection;
import harness.Check;
import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;
import java.io.OutputStream;
import java.util.Hashtable;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;
import javax.microedition.io.SecureConnection;
import javax.microedition.io.SecurityInfo;
import javax.microedition.pki.CertificateException;
import tlstest.TestProperties;
import tlstest.TestSocket;

/**
 * The client against real servers on 127.0.0.1 (peer_test.py starts them and writes their
 * ports to /fixtures/ports.txt): OpenJDK's JSSE with the legacy suites enabled, gnutls-serv
 * and openssl s_server, and a plain-text talker.
 */
public class PeerTest extends QuietTest {
    private static final int MEGABYTE = 1 << 20;
    /** Far beyond the time-out limit: only a hang passes it. */
    private static final long HANG = 60000;
    private Hashtable ports;

    void check() throws Exception {
        ports = Fixtures.table("ports.txt");
        SslSession first = jsseSession();
        resumption(first);
        renegotiation();
        renegotiatedIdentity();
        endings();
        timeouts();
        stalledHandshakes();
        blockedWrites();
        refusedChains();
        gnutls();
        ssl3();
        sslScheme();
        Check.equal("openssl: no common suite", "Peer send alert: Alert Fatal: handshake failure",
                    failure("openssl", 14));
        Check.equal("plain text", "Invalid SSL message, peer seems to be talking plain!",
                    failure("plain", 14));
    }

    private final class Session {
        final TestSocket socket;
        final SslStreamConnection connection = new SslStreamConnection();
        final InputStream in;
        final OutputStream out;

        Session(String peer) throws Exception {
            int port = Integer.parseInt((String) ports.get(peer));
            socket = new TestSocket(port);
            SSLContext context = new SSLContext();
            context.setAcceptEofWithoutCloseNotify(true);
            context.addTrustedCertificate(Fixtures.cert("root"));
            connection.openTls("127.0.0.1", port, socket.input(), socket.output(), socket, context);
            in = connection.openInputStream();
            out = connection.openOutputStream();
        }

        String ask(String command) throws IOException {
            out.write((command + "\n").getBytes());
            return line();
        }

        String line() throws IOException {
            StringBuffer b = new StringBuffer();
            int c;
            while ((c = in.read()) != '\n') {
                if (c < 0) {
                    return b + "<EOF>";
                }
                b.append((char) c);
            }
            return b.toString();
        }

        void close() throws IOException {
            connection.close();
            in.close();
            out.close();
        }

        SslSession session() {
            return connection.getTransport().getSession();
        }
    }

    private static byte pattern(int i) {
        return (byte) (i * 31 + 7);
    }

    private SslSession jsseSession() throws Exception {
        Session s = new Session("jsse");
        Check.equal("protocol", "TLS 3.1 SSL_RSA_WITH_RC4_128_SHA", s.connection.getProtocolName()
                    + " " + s.connection.getProtocolVersion() + " " + s.connection.getCipherSuite());
        Check.equal("server", "O=Brevanic Test;CN=localhost", s.connection.getServerCertificate().getSubject());
        s.out.write(("DATA " + MEGABYTE + "\n").getBytes());
        byte[] buffer = new byte[5000];
        int bad = -1;
        // A mark is a no-op, as InputStream's: the reset after the next records arrived refuses
        // rather than going back into the record at hand.
        Check.that(!s.in.markSupported(), "marks not supported");
        s.in.mark(MEGABYTE);
        for (int got = 0; got < MEGABYTE;) {
            int n = s.in.read(buffer, 0, Math.min(buffer.length, MEGABYTE - got));
            if (n < 0) {
                Check.fail("end of data at " + got);
                break;
            }
            for (int i = 0; i < n && bad < 0; i++) {
                if (buffer[i] != pattern(got + i)) {
                    bad = got + i;
                }
            }
            got += n;
        }
        Check.equal("a megabyte from the server", -1, bad);
        try {
            s.in.reset();
            Check.fail("a reset after a megabyte of records");
        } catch (IOException expected) {
            // Nothing moved: the next answer follows the data.
        }
        s.out.write(("SINK " + MEGABYTE + "\n").getBytes());
        MessageDigest sha = MessageDigest.getInstance("SHA");
        byte[] chunk = new byte[3000];
        for (int sent = 0; sent < MEGABYTE;) {
            int n = Math.min(chunk.length, MEGABYTE - sent);
            for (int i = 0; i < n; i++) {
                chunk[i] = pattern(sent + i);
            }
            s.out.write(chunk, 0, n);
            sha.updateRange(chunk, 0, n);
            sent += n;
        }
        Check.equal("a megabyte to the server", "SHA1 " + Fixtures.hex(sha.digest()), s.line());
        String id = s.ask("SESSION");
        s.out.write("CLOSE\n".getBytes());
        Check.equal("close_notify ends the stream", -1, s.in.read());
        Check.that(s.session().isValid(), "session kept after close_notify");
        s.close();
        Check.that(s.socket.isClosed(), "socket closed with the connection and its streams");
        lastId = id;
        return s.session();
    }

    private String lastId;

    private void resumption(SslSession first) throws Exception {
        Session s = new Session("jsse");
        Check.that(s.session() == first, "cached session offered and taken");
        Check.equal("server resumed it", lastId, s.ask("SESSION"));
        s.close();
    }

    private void renegotiation() throws Exception {
        Session s = new Session("jsse");
        Check.equal("renegotiated", "RENEGOTIATED", s.ask("RENEG"));
        s.out.write("DATA 3000\n".getBytes());
        byte[] b = new byte[3000];
        int got = 0;
        while (got < b.length) {
            got += s.in.read(b, got, b.length - got);
        }
        Check.that(b[2999] == pattern(2999), "data after renegotiation");
        s.close();
    }

    /**
     * A server that renegotiates passes only with its first certificate again: any other,
     * though a trusted root vouches for it (the first's subject and names with a new key,
     * the first's subject with other names, another subject), is refused (reason 7) before
     * any data under it.
     */
    private void renegotiatedIdentity() throws Exception {
        String changed = "Server certificate changed in renegotiation";
        String[][] cases = {
            {"server", "RENEGOTIATED"},
            {"new_key", changed},
            {"san_elsewhere", changed},
            {"other_name", changed},
        };
        for (int i = 0; i < cases.length; i++) {
            Session s = new Session("jsse");
            String outcome;
            try {
                outcome = s.ask("RENEG_AS " + cases[i][0]);
            } catch (CertificateException e) {
                Check.equal(cases[i][0] + ": reason", CertificateException.SITENAME_MISMATCH,
                            e.getReason());
                outcome = e.getMessage();
            }
            Check.equal("renegotiated as " + cases[i][0], cases[i][1], outcome);
            s.close();
        }
    }

    private void endings() throws Exception {
        Session s = new Session("jsse");
        s.out.write("DROP\n".getBytes());
        Check.equal("end without close_notify between records", -1, s.in.read());
        Check.that(s.session().isValid(), "session kept at a record boundary");
        final Session closed = s;
        Check.equal("write after the end", "java.io.IOException: Connection closed", new Failure() {
            void run() throws Exception {
                closed.out.write(1);
            }
        }.thrown());
        Check.equal("available after the end", -1, s.in.available());
        s.close();
    }

    private void timeouts() throws Exception {
        Session s = new Session("jsse");
        s.socket.setTimeout(300);
        try {
            s.in.read();
            Check.fail("no time-out");
        } catch (InterruptedIOException e) {
            // the connection stays usable between records
        }
        s.socket.setTimeout(0);
        Check.equal("usable after a time-out", "SHA1 da39a3ee5e6b4b0d3255bfef95601890afd80709",
                    s.ask("SINK 0"));
        s.close();
    }

    /**
     * A server that accepts and never answers: a handshake opened with time-outs ends after
     * the limit (three seconds here), and closing an HTTPS connection ends its handshake.
     */
    private void stalledHandshakes() throws Exception {
        Fixtures.trustTestRoot();  // before the first open loads the trusted store
        TestProperties.set("com.vorx.net.timeout", "3");
        final String port = (String) ports.get("silent");
        long start = System.currentTimeMillis();
        Check.equal("ssl:// with time-outs", "javax.microedition.pki.CertificateException: "
                    + "Handshake timed out", failure(new Failure() {
                        void run() throws Exception {
                            Connector.open("ssl://127.0.0.1:" + port, Connector.READ_WRITE, true);
                        }
                    }));
        Check.that(System.currentTimeMillis() - start < HANG, "ssl:// hung");
        start = System.currentTimeMillis();
        Check.equal("https:// with time-outs", "javax.microedition.pki.CertificateException: "
                    + "Handshake timed out", failure(new Failure() {
                        void run() throws Exception {
                            ((HttpConnection) Connector.open("https://127.0.0.1:" + port + "/",
                                Connector.READ, true)).getResponseCode();
                        }
                    }));
        Check.that(System.currentTimeMillis() - start < HANG, "https:// hung");

        final HttpConnection c = (HttpConnection) Connector.open("https://127.0.0.1:" + port + "/");
        Thread closer = new Thread() {
            public void run() {
                try {
                    Thread.sleep(1000);
                    c.close();
                } catch (Exception e) {
                    Check.fail("close: " + e);
                }
            }
        };
        closer.start();
        start = System.currentTimeMillis();
        Check.that(failure(new Failure() {
            void run() throws Exception {
                c.getResponseCode();
            }
        }).startsWith("javax.microedition.pki.CertificateException"), "close ended the handshake");
        Check.that(System.currentTimeMillis() - start < HANG, "close did not end the handshake");
        closer.join();
    }

    /**
     * The server sends a gigabyte that the client never reads, so it reads nothing either:
     * over ssl:// opened with time-outs a write that cannot go on ends after the limit (three
     * seconds here); without, closing the output stream from another thread ends it.
     */
    private void blockedWrites() throws Exception {
        String address = "ssl://127.0.0.1:" + ports.get("jsse");
        SecureConnection c = (SecureConnection) Connector.open(address, Connector.READ_WRITE, true);
        OutputStream out = c.openOutputStream();
        out.write("DATA 1000000000\n".getBytes());
        long start = System.currentTimeMillis();
        try {
            fill(out, new int[1]);
            Check.fail("64 MB went to a server that reads nothing");
        } catch (InterruptedIOException e) {
            Check.equal("ssl:// write past the limit", "write timed out", e.getMessage());
        }
        Check.that(System.currentTimeMillis() - start < HANG, "ssl:// write hung");
        c.close();

        c = (SecureConnection) Connector.open(address);
        final OutputStream blocked = c.openOutputStream();
        blocked.write("DATA 1000000000\n".getBytes());
        final int[] written = new int[1];
        final Object[] outcome = new Object[1];
        Thread writer = new Thread() {
            public void run() {
                try {
                    fill(blocked, written);
                    outcome[0] = "filled";
                } catch (Throwable e) {
                    outcome[0] = e;
                }
            }
        };
        writer.start();
        int seen = -1;
        for (int still = 0; still < 3; ) {
            Thread.sleep(300);
            still = written[0] == seen && seen > 0 ? still + 1 : 0;
            seen = written[0];
        }
        Check.equal("ssl:// writer waits", null, outcome[0]);
        start = System.currentTimeMillis();
        blocked.close();
        c.close();
        writer.join();
        Check.that(outcome[0] instanceof IOException, "ssl:// writer ends: " + outcome[0]);
        Check.that(System.currentTimeMillis() - start < HANG, "close did not end the write");
    }

    /** Writes up to 64 MB in 8 KB pieces, counting what went. */
    private static void fill(OutputStream out, int[] written) throws IOException {
        byte[] piece = new byte[8192];
        while (written[0] < 1 << 26) {
            out.write(piece);
            written[0] += piece.length;
        }
    }

    private void refusedChains() throws Exception {
        Check.equal("expired", "Server certificate rejected by ChainVerifier: Certificate is expired",
                    failure("jsse_expired", CertificateException.EXPIRED));
        Check.equal("unknown issuer",
                    "Server certificate rejected by ChainVerifier: No trusted certificate found, rejected",
                    failure("jsse_stranger", CertificateException.UNRECOGNIZED_ISSUER));
        Check.equal("issuer without CA flag", "Server certificate rejected by ChainVerifier: "
                    + "Intermediate certificate in the chain does not have the authority to be an "
                    + "intermediate CA", failure("jsse_not_ca",
                                                 CertificateException.UNAUTHORIZED_INTERMEDIATE_CA));
    }

    private void gnutls() throws Exception {
        Session s = new Session("gnutls");
        Check.equal("gnutls", "TLS SSL_RSA_WITH_RC4_128_SHA", s.connection.getProtocolName() + " "
                    + s.connection.getCipherSuite());
        Check.equal("echo", "through gnutls", s.ask("through gnutls"));
        s.close();
    }

    /**
     * SSL 3.0 against a server written from the SSL 3.0 text: its master secret, key block,
     * record MACs and Finished hashes, and the client_key_exchange without a length.
     */
    private void ssl3() throws Exception {
        Session s = new Session("ssl3");
        Check.equal("ssl3", "SSL 3.0 SSL_RSA_WITH_RC4_128_SHA", s.connection.getProtocolName() + " "
                    + s.connection.getProtocolVersion() + " " + s.connection.getCipherSuite());
        s.out.write("ping".getBytes());
        StringBuffer answer = new StringBuffer();
        int c;
        while ((c = s.in.read()) != -1) {
            answer.append((char) c);
        }
        Check.equal("ssl3 answer, then close_notify", "SSL3 ping", answer.toString());
        s.close();
    }

    /** ssl:// through Connector, trusting the store's root, with its refusals. */
    private void sslScheme() throws Exception {
        Fixtures.trustTestRoot();
        String address = "ssl://127.0.0.1:" + ports.get("jsse");
        SecureConnection c = (SecureConnection) Connector.open(address);
        SecurityInfo info = c.getSecurityInfo();
        Check.equal("ssl security info", "TLS 3.1 SSL_RSA_WITH_RC4_128_SHA O=Brevanic Test;CN=localhost",
                    info.getProtocolName() + " " + info.getProtocolVersion() + " "
                    + info.getCipherSuite() + " " + info.getServerCertificate().getSubject());
        Check.equal("socket address", "127.0.0.1", c.getAddress());
        final InputStream in = c.openInputStream();
        OutputStream out = c.openOutputStream();
        out.write("DATA 5\n".getBytes());
        byte[] five = new byte[5];
        int got = 0;
        while (got < 5) {
            got += in.read(five, got, 5 - got);
        }
        Check.that(five[4] == pattern(4), "data over ssl://");
        final SecureConnection open = c;
        Check.equal("second input stream", "java.io.IOException: Input stream already opened",
                    failure(new Failure() {
                        void run() throws Exception {
                            open.openInputStream();
                        }
                    }));
        final SecureConnection closed = c;
        c.close();
        in.close();
        out.close();
        Check.equal("open after close", "java.io.IOException: Connection closed", failure(new Failure() {
            void run() throws Exception {
                closed.openInputStream();
            }
        }));
        final String port = (String) ports.get("jsse");
        Check.equal("path", "java.lang.IllegalArgumentException: Malformed address",
                    failure(new Failure() {
                        void run() throws Exception {
                            new SslConnectionImpl().openPrim("//127.0.0.1:" + port + "/path", 3, false);
                        }
                    }));
        Check.equal("no slashes", "java.lang.IllegalArgumentException: Protocol must start with \"//\"",
                    failure(new Failure() {
                        void run() throws Exception {
                            new SslConnectionImpl().openPrim("127.0.0.1:" + port, 3, false);
                        }
                    }));
        final String refused = "ssl://127.0.0.1:" + ports.get("jsse_stranger");
        Check.equal("ssl refused chain", CertificateException.UNRECOGNIZED_ISSUER, new Failure() {
            void run() throws Exception {
                Connector.open(refused);
            }
        }.reason());
    }

    private static String failure(Failure f) {
        return f.thrown();
    }

    /** The message of the CertificateException of opening, which must have the reason. */
    private String failure(String peer, int reason) {
        try {
            new Session(peer).close();
            return "opened";
        } catch (CertificateException e) {
            Check.equal(peer + " reason", reason, e.getReason());
            return e.getMessage();
        } catch (Exception e) {
            return e.toString();
        }
    }
}
