package net;

import com.vorx.net.http.UserAgentBuilder;
import harness.Check;
import harness.Test;
import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;
import java.io.OutputStream;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;

/**
 * The HTTP connection and engine against the driver's test server, which answers with the
 * request's own bytes ("/capture") or with canned responses.
 */
public final class HttpTest implements Test {
    private String base;
    private String agent;

    public void run() throws Exception {
        base = Http.base("http");
        agent = System.getProperty("microedition.ua.prefix") + UserAgentBuilder.getUserAgent()
                + " UNTRUSTED/1.0" + System.getProperty("microedition.ua.postfix");
        requestHeads();
        bodies();
        throughProxy();
        responses();
        headerFields();
        timeouts();
        blockedBodies();
        states();
        mutants();
    }

    /**
     * Responses damaged at random (bytes flipped, dropped, doubled, cut short): each ends in
     * its status and body or in an IOException, never in another exception.
     */
    private void mutants() throws IOException {
        for (int seed = 0; seed < 200; seed++) {
            try {
                HttpConnection c = Http.open(base + "/mutant/" + seed);
                try {
                    c.getResponseCode();
                    c.getHeaderField(0);
                    c.getDate();
                    c.getLength();
                    Http.body(c, 1 + seed % 300);
                } finally {
                    c.close();
                }
            } catch (IOException e) {
                // A clear failure.
            } catch (RuntimeException e) {
                Check.fail("damaged response " + seed + ": " + e);
            }
        }
    }

    private String host() {
        return "Host: 127.0.0.1:" + Servers.port("http") + "\r\n";
    }

    private void requestHeads() throws IOException {
        Check.equal("plain GET", "200 GET /capture/a?x=1 HTTP/1.1\r\nContent-Length: 0\r\n" + host()
                + "User-Agent: " + agent + "\r\n\r\n", Http.get(base + "/capture/a?x=1#frag"));
        HttpConnection c = Http.open(base + "/capture");
        c.setRequestProperty("X-A", "1");
        c.setRequestProperty("User-Agent", "Mine/1");
        c.setRequestProperty("Host", "ignored");
        c.setRequestProperty("X-A", "2");
        Check.equal("the MIDlet's headers first", "GET /capture HTTP/1.1\r\nX-A: 2\r\n"
                + "User-Agent: Mine/1 UNTRUSTED/1.0\r\nHost: 127.0.0.1:" + Servers.port("http")
                + "\r\nContent-Length: 0\r\n\r\n", Http.text(c));
        c.close();
        // The head is narrowed to ISO-8859-1 as it goes out ('?' past it), however long.
        StringBuffer longValue = new StringBuffer();
        for (int i = 0; i < 300; i++) {
            longValue.append((char) ('a' + i % 26));
        }
        c = Http.open(base + "/capture");
        c.setRequestProperty("X-Long", longValue.toString());
        c.setRequestProperty("X-Wide", "\u20ac \u00ff");
        Check.equal("a long head, characters past Latin-1", "GET /capture HTTP/1.1\r\nX-Long: "
                + longValue + "\r\nX-Wide: ? \u00ff\r\nContent-Length: 0\r\n" + host()
                + "User-Agent: " + agent + "\r\n\r\n", Http.text(c));
        c.close();
        c = Http.open(base + "/capture");
        c.setRequestMethod(HttpConnection.HEAD);
        Check.equal("HEAD", 200, c.getResponseCode());
        Check.equal("HEAD has no body", 0, Http.body(c, 10).length);
        c.close();
    }

    private void bodies() throws IOException {
        String head = host() + "User-Agent: " + agent + "\r\n\r\n";
        HttpConnection c = Http.open(base + "/capture");
        Http.post(c, Http.bytes(100), false);
        Check.equal("100 bytes with their length", "POST /capture HTTP/1.1\r\nContent-Length: 100\r\n"
                + head + new String(Http.bytes(100)), Http.text(c));
        c.close();

        c = Http.open(base + "/capture");
        Http.post(c, Http.bytes(3000), false);
        byte[] all = Http.bytes(3000);
        Check.equal("3000 bytes in chunks", "POST /capture HTTP/1.1\r\n" + host()
                + "Transfer-Encoding: chunked\r\nUser-Agent: " + agent + "\r\n\r\n"
                + "7e0\r\n" + new String(all, 0, 2016) + "\r\n3d8\r\n" + new String(all, 2016, 984)
                + "\r\n0\r\n\r\n", Http.text(c));
        c.close();

        c = Http.open(base + "/capture");
        Http.post(c, Http.bytes(10), true);
        Check.equal("a flush sends a chunk", "POST /capture HTTP/1.1\r\n" + host()
                + "Transfer-Encoding: chunked\r\nUser-Agent: " + agent + "\r\n\r\n"
                + "a\r\n" + new String(Http.bytes(10)) + "\r\n0\r\n\r\n", Http.text(c));
        try {
            c.openOutputStream().write(1);
            Check.fail("a second output stream");
        } catch (IOException e) {
            Check.equal("second output stream", null, e.getMessage());
        }
        c.close();

        // The server gets the body as sent: the body path answers it de-chunked.
        c = Http.open(base + "/body");
        Http.post(c, Http.bytes(5000), false);
        Check.equal("5000 bytes back", new String(Http.bytes(5000)), Http.text(c));
        c.close();
    }

    private void throughProxy() throws IOException {
        TestProperties.set("com.sun.midp.io.http.proxy", "127.0.0.1:" + Servers.port("http"));
        TestProperties.set("com.sun.midp.io.http.proxy.login", "u");
        TestProperties.set("com.sun.midp.io.http.proxy.password", "p");
        try {
            Check.equal("through a proxy", "200 GET http://example.invalid:81/capture/p?q HTTP/1.1\r\n"
                    + "Content-Length: 0\r\nHost: example.invalid:81\r\n"
                    + "Proxy-Authorization: Basic dTpw\r\nCache-Control: no-store\r\n"
                    + "Pragma: no-cache\r\nUser-Agent: " + agent + "\r\n\r\n", Http.get("http://example.invalid:81/capture/p?q"));
            Check.equal("the password is no suite's business", null,
                    System.getProperty("com.sun.midp.io.http.proxy.password"));
            Check.equal("nor the login", null, System.getProperty("com.sun.midp.io.http.proxy.login"));
        } finally {
            TestProperties.set("com.sun.midp.io.http.proxy", "");
        }
        Check.equal("an empty proxy is none", "200 GET /capture HTTP/1.1\r\nContent-Length: 0\r\n"
                + host() + "User-Agent: " + agent + "\r\n\r\n", Http.get(base + "/capture"));
        // The agent's prefix is read again once a property was set.
        String prefix = System.getProperty("microedition.ua.prefix");
        TestProperties.set("microedition.ua.prefix", "Other/3 ");
        try {
            Check.equal("a prefix set meanwhile", "200 GET /capture HTTP/1.1\r\nContent-Length: 0\r\n"
                    + host() + "User-Agent: Other/3 " + agent.substring(prefix.length())
                    + "\r\n\r\n", Http.get(base + "/capture"));
        } finally {
            TestProperties.set("microedition.ua.prefix", prefix);
        }
    }

    // path, then the status and body, or the message of the IOException.
    private static final String[][] RESPONSES = {
        {"/continue", "200 ok"},
        {"/emptyreason", "200 "},
        {"/eof", "200 " + repeat("to the end ", 100)},
        {"/chunkext", "200 abcdefghijklmnopqrstuvwxyz123"},
        {"/negativelength", "200 abc"},
        {"/nocontent", "204 "},
        {"/noreason", "cannot find reason phrase in response"},
        {"/badchunk", "invalid chunk size number format"},
        {"/badterminator", "bad chunk terminator"},
        {"/lyingchunk", "unexpected end of stream"},
        {"/hugechunk", "invalid chunk size number format"},
        {"/hugelength", "unexpected end of stream"},
        {"/garbage", "response does not start with HTTP it starts with: FOO/1.0"},
        {"/nospace", "cannot find status code in response: HTTPgarbag"},
        {"/notanumber", "status code in response is not a number"},
        {"/empty", "response empty"},
        {"/malformed", "malformed header field no colon here"},
        {"/nokey", "malformed header field, no key : value"},
        {"/hugeheader", "response line too long"},
        {"/continue2", "200 ok"},
        {"/minus", "status code in response is not three digits: -200"},
        {"/fourdigits", "status code in response is not three digits: 2000"},
        {"/twolengths", "conflicting Content-Length in response"},
        {"/samelengths", "200 ok"},
        // Heads that never end.
        {"/endless/headers", "too many header lines in response"},
        {"/endless/longheaders", "response head too long"},
        {"/endless/folds", "too many header lines in response"},
        {"/endless/cr", "response line too long"},
        {"/endless/continue", "response head too long"},
    };

    /** Far beyond any answer here and the silence limit: only a hang passes it. */
    private static final long HANG = 60000;

    private static String repeat(String s, int n) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < n; i++) {
            b.append(s);
        }
        return b.toString();
    }

    private void responses() throws IOException {
        for (int i = 0; i < RESPONSES.length; i++) {
            String outcome;
            long start = System.currentTimeMillis();
            try {
                outcome = Http.get(base + RESPONSES[i][0]);
            } catch (IOException e) {
                outcome = e.getMessage();
            }
            Check.equal(RESPONSES[i][0], RESPONSES[i][1], outcome);
            Check.that(System.currentTimeMillis() - start < HANG, RESPONSES[i][0] + " hung");
        }
        HttpConnection c = Http.open(base + "/head");
        c.setRequestMethod(HttpConnection.HEAD);
        Check.equal("HEAD with a length", 10L, c.getLength());
        Check.equal("HEAD: no body", 0, Http.body(c, 10).length);
        c.close();
        c = Http.open(base + "/headchunked");
        c.setRequestMethod(HttpConnection.HEAD);
        long start = System.currentTimeMillis();
        Check.equal("HEAD of a chunked answer: no body", 0, Http.body(c, 10).length);
        Check.that(System.currentTimeMillis() - start < 10000, "HEAD did not wait for a chunk");
        c.close();
        c = Http.open(base + "/continue");
        Check.equal("the final head's message", "OK", c.getResponseMessage());
        Check.equal("headers of both heads", "1", c.getHeaderField("x-first"));
        c.close();
        // Small reads through the input buffer and large ones past it give the same body.
        c = Http.open(base + "/eof");
        Check.equal("one byte at a time", repeat("to the end ", 100), new String(Http.body(c, 1)));
        c.close();
    }

    /**
     * Opened with time-outs, a read that waits on a silent server past the limit (three
     * seconds here) ends in InterruptedIOException, and the whole head must come within the
     * limit: silent before the head, silent inside the body, a head dripped a byte a second.
     */
    private void timeouts() throws IOException {
        String[][] cases = {
            {"/stall/head", "response head timed out"},
            {"/stall/body", "read timed out"},
            {"/drip/head", "response head timed out"},
        };
        for (int i = 0; i < cases.length; i++) {
            String path = cases[i][0];
            HttpConnection c = (HttpConnection) Connector.open(base + path, Connector.READ, true);
            long start = System.currentTimeMillis();
            try {
                Http.body(c, 100);
                Check.fail(path + ": read to the end");
            } catch (InterruptedIOException e) {
                Check.equal(path, cases[i][1], e.getMessage());
            } finally {
                c.close();
            }
            Check.that(System.currentTimeMillis() - start < HANG, path + " hung");
        }
    }

    /**
     * A request body for a server that reads nothing: opened with time-outs, the write ends
     * after the limit; without, closing the stream and the connection from another thread
     * ends it (the silent server drops its connection only after 30 s).
     */
    private void blockedBodies() throws Exception {
        String url = "http://127.0.0.1:" + Servers.port("silent") + "/sink";
        HttpConnection c = (HttpConnection) Connector.open(url, Connector.READ_WRITE, true);
        c.setRequestMethod(HttpConnection.POST);
        long start = System.currentTimeMillis();
        try {
            fill(c.openOutputStream(), new int[1]);
            Check.fail("64 MB of body went to a server that reads nothing");
        } catch (InterruptedIOException e) {
            Check.equal("body past the limit", "write timed out", e.getMessage());
        }
        Check.that(System.currentTimeMillis() - start < 15000, "the body's write hung");
        c.close();

        c = (HttpConnection) Connector.open(url, Connector.READ_WRITE);
        c.setRequestMethod(HttpConnection.POST);
        final OutputStream out = c.openOutputStream();
        final int[] written = new int[1];
        final Object[] outcome = new Object[1];
        Thread writer = new Thread() {
            public void run() {
                try {
                    fill(out, written);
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
        Check.equal("the body's writer waits", null, outcome[0]);
        start = System.currentTimeMillis();
        out.close();
        c.close();
        writer.join();
        Check.that(outcome[0] instanceof InterruptedIOException,
                "the body's writer ends with InterruptedIOException, not " + outcome[0]);
        Check.that(System.currentTimeMillis() - start < 15000, "close did not end the write");
    }

    /** Writes up to 64 MB in 8 KB pieces, counting what went. */
    private static void fill(OutputStream out, int[] written) throws IOException {
        byte[] piece = new byte[8192];
        while (written[0] < 1 << 26) {
            out.write(piece);
            written[0] += piece.length;
        }
    }

    private void headerFields() throws IOException {
        HttpConnection c = Http.open(base + "/headers?x=y#f");
        Check.equal("code", 203, c.getResponseCode());
        Check.equal("message", "Fine Thanks", c.getResponseMessage());
        Check.equal("type in any case", "text/x-test; charset=utf-8", c.getHeaderField("Content-Type"));
        Check.equal("type", "text/x-test; charset=utf-8", c.getType());
        Check.equal("encoding", "identity", c.getEncoding());
        Check.equal("length", 4L, c.getLength());
        Check.equal("folded", "first\r\n second", c.getHeaderField("x-folded"));
        Check.equal("first of two", "1", c.getHeaderField("X-Twice"));
        Check.equal("key 0", "content-type", c.getHeaderFieldKey(0));
        Check.equal("second of two by index", "2", c.getHeaderField(3));
        Check.equal("index past the end", null, c.getHeaderField(99));
        Check.equal("key -1", null, c.getHeaderFieldKey(-1));
        Check.equal("12a is no int", -7, c.getHeaderFieldInt("x-number", -7));
        Check.equal("int", 42, c.getHeaderFieldInt("x-int", -7));
        Check.equal("missing int", 5, c.getHeaderFieldInt("x-none", 5));
        Check.equal("date", 784111777000L, c.getDate());
        Check.equal("expires, RFC 850", 784111777000L, c.getExpiration());
        Check.equal("last modified, asctime", 784111777000L, c.getLastModified());
        Check.equal("no such date", 3L, c.getHeaderFieldDate("x-int", 3));
        Check.equal("url", base + "/headers?x=y#f", c.getURL());
        Check.equal("protocol", "http", c.getProtocol());
        Check.equal("host", "127.0.0.1", c.getHost());
        Check.equal("file", "/headers", c.getFile());
        Check.equal("query", "x=y", c.getQuery());
        Check.equal("ref", "f", c.getRef());
        Check.equal("port", Servers.port("http"), c.getPort());
        InputStream in = c.openInputStream();
        Check.equal("available", 4, in.available());
        in.close();
        c.close();
        // Dates that Python's email.utils writes.
        long[] seconds = {0L, 784111777L, 951782400L, 2147483647L};
        for (int i = 0; i < seconds.length; i++) {
            c = Http.open(base + "/date/" + seconds[i]);
            Check.equal("email.utils date " + seconds[i], seconds[i] * 1000, c.getDate());
            c.close();
        }
    }

    private void states() throws IOException {
        HttpConnection c = Http.open(base + "/capture");
        String[] methods = {"PUT", "get"};
        for (int i = 0; i < methods.length; i++) {
            try {
                c.setRequestMethod(methods[i]);
                Check.fail("method " + methods[i]);
            } catch (IOException e) {
                Check.equal("method", "unsupported method: " + methods[i], e.getMessage());
            }
        }
        String[] bad = {"a\r\nb", "a\r\n"};
        for (int i = 0; i < bad.length; i++) {
            try {
                c.setRequestProperty("X", bad[i]);
                Check.fail("header value " + i);
            } catch (IllegalArgumentException e) {
                Check.equal("header value",
                        "Request header X: the value holds a control character", e.getMessage());
            }
        }
        c.getResponseCode();
        try {
            c.setRequestProperty("X", "1");
            Check.fail("a header after the request");
        } catch (IOException e) {
            Check.equal("after the request", "connection already open", e.getMessage());
        }
        InputStream in = c.openInputStream();
        try {
            c.openInputStream();
            Check.fail("a second input stream");
        } catch (IOException e) {
            Check.equal("second stream", null, e.getMessage());
        }
        c.close();
        try {
            c.getResponseCode();
            Check.fail("answered after close");
        } catch (IOException e) {
            Check.equal("closed", "Connection closed", e.getMessage());
        }
        Check.that(in.read() >= 0, "the stream outlives the connection's close");
        in.close();
        try {
            in.read();
            Check.fail("read a closed stream");
        } catch (IOException e) {
            Check.equal("closed stream", "Stream closed", e.getMessage());
        }
        try {
            Http.open("http:/path");
            Check.fail("no host");
        } catch (IllegalArgumentException e) {
            Check.equal("no host", "missing host in URL", e.getMessage());
        }
        c = Http.open(base + "/capture");
        OutputStream out = c.openOutputStream();
        out.write(1);
        c.setRequestMethod(HttpConnection.POST);
        Check.equal("method ignored while the body is open", HttpConnection.GET, c.getRequestMethod());
        out.close();
        try {
            out.write(1);
            Check.fail("wrote to a closed stream");
        } catch (IOException e) {
            Check.equal("closed output", "Stream closed", e.getMessage());
        }
        c.close();
    }
}
