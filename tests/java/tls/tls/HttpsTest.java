package tls;

import com.vorx.tls.HttpsConnectionImpl;
import harness.Check;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Hashtable;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpsConnection;
import javax.microedition.io.SecurityInfo;
import javax.microedition.pki.CertificateException;
import tlstest.TestProperties;

/**
 * https:// end to end against OpenJDK's HTTPS server (peer_test.py), directly and through
 * tinyproxy's CONNECT tunnel: the page, the security information, and the host-name check
 * of the server's certificate; then proxies that are silent, refuse or talk garbage.
 */
public class HttpsTest extends QuietTest {
    /** Far beyond the time-out limit: only a hang passes it. */
    private static final long HANG = 60000;
    private Hashtable ports;

    void check() throws Exception {
        ports = Fixtures.table("ports.txt");
        Fixtures.trustTestRoot();
        TestProperties.set("com.sun.midp.io.http.proxy", "");
        names();
        String port = (String) ports.get("https");
        HttpsConnection c = (HttpsConnection) Connector.open("https://localhost:" + port + "/page");
        SecurityInfo info = c.getSecurityInfo();
        Check.equal("security info", "TLS 3.1 O=Brevanic Test;CN=localhost", info.getProtocolName()
                    + " " + info.getProtocolVersion() + " " + info.getServerCertificate().getSubject());
        Check.equal("status", 200, c.getResponseCode());
        Check.equal("page", "hello over https /page\n", body(c));
        Check.equal("port", Integer.parseInt(port), c.getPort());
        c.close();

        Check.equal("host against the DNS names",
                    "Subject alternative names did not match site name:127.0.0.1",
                    refusal("https://127.0.0.1:" + port + "/"));
        HttpsConnection byIp = (HttpsConnection) Connector.open(
            "https://127.0.0.1:" + ports.get("https_ip") + "/ip");
        Check.equal("only an IP name: the common name decides", "hello over https /ip\n", body(byIp));
        byIp.close();
        renegotiations();

        TestProperties.set("com.sun.midp.io.http.proxy", "127.0.0.1:" + ports.get("proxy"));
        HttpsConnection tunnelled = (HttpsConnection) Connector.open(
            "https://localhost:" + port + "/tunnel");
        tunnelled.setRequestProperty("Proxy-Connection", "keep-alive");
        Check.equal("proxy header kept apart", "keep-alive",
                    tunnelled.getRequestProperty("Proxy-Connection"));
        Check.equal("through the tunnel", "hello over https /tunnel\n", body(tunnelled));
        tunnelled.close();
        try {
            ((HttpsConnection) Connector.open("https://localhost:" + ports.get("closed") + "/"))
                .openInputStream();
            Check.fail("tunnel to a closed port opened");
        } catch (ConnectionNotFoundException e) {
            Check.that(e.getMessage().indexOf(" 500 ") >= 0, "the proxy's 500: " + e.getMessage());
        }
        misbehavingProxies("https://localhost:" + port + "/");
        TestProperties.set("com.sun.midp.io.http.proxy", "");
    }

    /**
     * A server that renegotiates before its answer must present its first certificate again:
     * a new key for the same subject and names, other names for the host or for another
     * host, a wildcard against the IP address the URL names are all refused.
     */
    private void renegotiations() {
        String local = "https://localhost:" + ports.get("jsse") + "/as/";
        String[][] cases = {
            {local + "server", "200 renegotiated as server\n"},
            {local + "other_name", "Server certificate changed in renegotiation"},
            {local + "new_key", "Server certificate changed in renegotiation"},
            {local + "san_elsewhere", "Server certificate changed in renegotiation"},
            {"https://127.0.0.1:" + ports.get("jsse_ip") + "/as/ip_wildcard",
                "Server certificate changed in renegotiation"},
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal(cases[i][0], cases[i][1], refusal(cases[i][0]));
        }
    }

    /**
     * Proxies that misbehave at CONNECT: one that never answers is bounded as a stalled
     * handshake is (the time-out limit, three seconds here, or a close from another thread);
     * a refusal and an answer that is no HTTP status line are IOExceptions with the reply.
     */
    private void misbehavingProxies(String url) throws Exception {
        TestProperties.set("com.vorx.net.timeout", "3");
        TestProperties.set("com.sun.midp.io.http.proxy", "127.0.0.1:" + ports.get("silent"));
        long start = System.currentTimeMillis();
        try {
            ((HttpsConnection) Connector.open(url, Connector.READ, true)).getResponseCode();
            Check.fail("CONNECT to a silent proxy ended");
        } catch (CertificateException e) {
            Check.equal("silent proxy, time-outs", "Handshake timed out", e.getMessage());
        }
        Check.that(System.currentTimeMillis() - start < HANG, "silent proxy with time-outs hung");

        final HttpsConnection c = (HttpsConnection) Connector.open(url);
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
        try {
            c.getResponseCode();
            Check.fail("CONNECT to a silent proxy ended");
        } catch (IOException e) {
            // closed under it
        }
        Check.that(System.currentTimeMillis() - start < HANG, "close did not end the CONNECT");
        closer.join();

        String[][] answers = {
            {"refusing", "HTTP/1.0 400 Bad Request\r\n\r\n"},
            {"garbage", "\u0000\u00ffSSH-2.0 200 \u0016\u0003\u0001\r\n\r\n"},
        };
        for (int i = 0; i < answers.length; i++) {
            TestProperties.set("com.sun.midp.io.http.proxy", "127.0.0.1:" + ports.get(answers[i][0]));
            try {
                ((HttpsConnection) Connector.open(url, Connector.READ, true)).getResponseCode();
                Check.fail(answers[i][0] + " proxy: tunnel opened");
            } catch (IOException e) {
                Check.equal(answers[i][0] + " proxy", oneLine("java.io.IOException: Error "
                            + "initializing HTTP tunnel connection: \n" + answers[i][1]),
                            oneLine(e.toString()));
            }
        }
    }

    /** The text with its line ends shown as '|' (CR) and '/' (LF). */
    private static String oneLine(String text) {
        return text.replace('\r', '|').replace('\n', '/');
    }

    private static String body(HttpsConnection c) throws IOException {
        InputStream in = c.openInputStream();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        int b;
        while ((b = in.read()) != -1) {
            out.write(b);
        }
        in.close();
        return new String(out.toByteArray());
    }

    /** The reason of the refusal of the url, or its status and body when it is answered. */
    private static String refusal(String url) {
        try {
            HttpsConnection c = (HttpsConnection) Connector.open(url);
            String answer = c.getResponseCode() + " " + body(c);
            c.close();
            return answer;
        } catch (CertificateException e) {
            Check.equal(url + " reason", CertificateException.SITENAME_MISMATCH, e.getReason());
            return e.getMessage();
        } catch (Exception e) {
            return e.toString();
        }
    }

    private void names() {
        Object[][] cases = {
            { "www.example.test", "*.example.test", Boolean.TRUE },
            { "example.test", "*.example.test", Boolean.FALSE },
            { "a.www.example.test", "*.example.test", Boolean.FALSE },
            { "LocalHost", "localhost", Boolean.TRUE },
            { "localhost", null, Boolean.FALSE },
            { "host", "*.host", Boolean.FALSE },
            { "127.0.0.1", "*.0.0.1", Boolean.FALSE },
            { "127.0.0.1", "127.0.0.1", Boolean.TRUE },
        };
        for (int i = 0; i < cases.length; i++) {
            Check.equal(cases[i][0] + " ~ " + cases[i][1], cases[i][2],
                        new Boolean(HttpsConnectionImpl.hostMatches((String) cases[i][0],
                                                                    (String) cases[i][1])));
        }
        Check.equal("common name", "abc", HttpsConnectionImpl.commonName("O=x;CN=abc;C=y", ';'));
        Check.equal("last common name part", "abc", HttpsConnectionImpl.commonName("CN=abc", ';'));
        Check.equal("no common name", null, HttpsConnectionImpl.commonName("O=x", ';'));
    }
}
