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
 * of the server's certificate.
 */
public class HttpsTest extends QuietTest {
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
        TestProperties.set("com.sun.midp.io.http.proxy", "");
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

    private static String refusal(String url) {
        try {
            HttpsConnection c = (HttpsConnection) Connector.open(url);
            c.getResponseCode();
            return "opened";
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
