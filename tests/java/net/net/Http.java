package net;

import harness.Check;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;

/** Helpers of the HTTP tests. */
final class Http {
    private Http() {
    }

    static String base(String server) {
        return "http://127.0.0.1:" + Servers.port(server);
    }

    static HttpConnection open(String url) throws IOException {
        return (HttpConnection) Connector.open(url);
    }

    /** The whole body, read in pieces of the given size. */
    static byte[] body(HttpConnection c, int piece) throws IOException {
        InputStream in = c.openInputStream();
        ByteArrayOutputStream all = new ByteArrayOutputStream();
        byte[] b = new byte[piece];
        int n;
        while ((n = in.read(b, 0, piece)) > 0) {
            all.write(b, 0, n);
        }
        Check.equal("end of body", -1, n);
        in.close();
        return all.toByteArray();
    }

    static String text(HttpConnection c) throws IOException {
        return new String(body(c, 1000), "ISO8859_1");
    }

    /** A GET of the URL: its status code and body, the connection closed. */
    static String get(String url) throws IOException {
        HttpConnection c = open(url);
        try {
            return c.getResponseCode() + " " + text(c);
        } finally {
            c.close();
        }
    }

    static void post(HttpConnection c, byte[] body, boolean flush) throws IOException {
        c.setRequestMethod(HttpConnection.POST);
        OutputStream out = c.openOutputStream();
        out.write(body);
        if (flush) {
            out.flush();
        }
        out.close();
    }

    static byte[] bytes(int n) {
        byte[] b = new byte[n];
        for (int i = 0; i < n; i++) {
            b[i] = (byte) ('a' + i % 26);
        }
        return b;
    }
}
