package net;

import com.vorx.crypto.Base64;
import harness.Check;
import harness.Test;
import java.io.IOException;
import java.io.InputStream;
import javax.microedition.io.HttpConnection;

/**
 * HTTP against real servers the driver started: nginx (keep-alive with a length, chunked
 * answers it makes itself, a chunked request body it takes apart, redirects, basic
 * authentication, its Date header) and tinyproxy with basic authentication.
 */
public final class HttpPeersTest implements Test {
    private String nginx;

    public void run() throws Exception {
        nginx = Http.base("nginx");
        keepAlive();
        chunked();
        redirects();
        authentication();
        proxy();
    }

    /** nginx keeps the connection open: the body must end at its length, not at the close. */
    private void keepAlive() throws IOException {
        HttpConnection c = Http.open(nginx + "/file.txt");
        Check.equal("status", 200, c.getResponseCode());
        Check.equal("length", 3000L, c.getLength());
        Check.that(c.getHeaderField("connection").equalsIgnoreCase("keep-alive"), "kept alive");
        Check.equal("body", new String(Http.bytes(3000)), Http.text(c));
        long date = c.getDate();
        long now = System.currentTimeMillis();
        Check.that(date > now - 120000 && date < now + 120000, "nginx's date " + date + " at " + now);
        Check.that(c.getLastModified() > 0, "a last-modified date");
        c.close();
        Check.equal("type of a descriptor", "text/vnd.sun.j2me.app-descriptor",
                typeOf(nginx + "/app.jad"));
    }

    private static String typeOf(String url) throws IOException {
        HttpConnection c = Http.open(url);
        try {
            return c.getType();
        } finally {
            c.close();
        }
    }

    private void chunked() throws IOException {
        HttpConnection c = Http.open(nginx + "/chunked");
        Check.equal("chunked by nginx", "chunked", c.getHeaderField("transfer-encoding"));
        Check.equal("no length", -1L, c.getLength());
        StringBuffer expected = new StringBuffer();
        for (int i = 0; i < 100; i++) {
            expected.append("to the end ");
        }
        InputStream in = c.openInputStream();
        Check.that(in.available() >= 0, "available");
        in.close();
        Check.equal("body", expected.toString(), Http.text(Http.open(nginx + "/chunked")));
        c.close();
        c = Http.open(nginx + "/echo-body");
        Http.post(c, Http.bytes(3000), false);
        Check.equal("a chunked body through nginx", new String(Http.bytes(3000)), Http.text(c));
        c.close();
    }

    private void redirects() throws IOException {
        HttpConnection c = Http.open(nginx + "/r1");
        Check.equal("redirect", 302, c.getResponseCode());
        Check.that(c.getHeaderField("location").endsWith("/r2"), "to r2: " + c.getHeaderField("location"));
        c.close();
    }

    private void authentication() throws IOException {
        HttpConnection c = Http.open(nginx + "/secret/file.txt");
        Check.equal("without credentials", 401, c.getResponseCode());
        Check.that(c.getHeaderField("www-authenticate").startsWith("Basic"), "a basic challenge");
        c.close();
        c = Http.open(nginx + "/secret/file.txt");
        c.setRequestProperty("Authorization", "Basic " + Base64.encode("user:secret".getBytes()));
        Check.equal("with credentials", 200, c.getResponseCode());
        Check.equal("body", 3000, Http.body(c, 512).length);
        c.close();
    }

    private void proxy() throws IOException {
        TestProperties.set("com.sun.midp.io.http.proxy", "127.0.0.1:" + Servers.port("tinyproxy"));
        TestProperties.set("com.sun.midp.io.http.proxy.login", "");
        try {
            Check.equal("no proxy credentials", 407, Http.open(nginx + "/file.txt").getResponseCode());
            HttpConnection c = Http.open(nginx + "/file.txt");
            c.setRequestProperty("Proxy-Authorization", "Basic " + Base64.encode("pu:pp".getBytes()));
            Check.equal("the suite's own proxy credentials", "200 " + new String(Http.bytes(3000)),
                    c.getResponseCode() + " " + Http.text(c));
            c.close();
            TestProperties.set("com.sun.midp.io.http.proxy.login", "pu");
            TestProperties.set("com.sun.midp.io.http.proxy.password", "wrong");
            int refused = Http.open(nginx + "/file.txt").getResponseCode();
            // tinyproxy answers a wrong password with 401 rather than 407.
            Check.that(refused == 401 || refused == 407, "wrong proxy password: " + refused);
            TestProperties.set("com.sun.midp.io.http.proxy.password", "pp");
            Check.equal("configured proxy credentials", "200 " + new String(Http.bytes(3000)),
                    Http.get(nginx + "/file.txt"));
        } finally {
            TestProperties.set("com.sun.midp.io.http.proxy", "");
        }
    }
}
