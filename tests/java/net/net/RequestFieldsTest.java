package net;

import harness.Check;
import harness.Test;
import java.io.IOException;
import javax.microedition.io.HttpConnection;

/**
 * What a MIDlet hands the HTTP connection cannot frame lines of its own: field names that are
 * no tokens (CR LF, a blank, a colon, NUL, nothing), values with CR, LF, CR LF (folded too) or
 * NUL, and URLs whose path or query hold them or a blank, are each refused with
 * IllegalArgumentException before a byte is sent (the capture server counts every request
 * that reached it with "/refused/" in it: none may). Names compare without case: the
 * MIDlet's "user-agent" keeps the unsigned mark and stands alone, its "HOST" and
 * "content-length" take the engine's values; a tab in a value is kept. The framing is the
 * engine's: a Transfer-Encoding of chunked in any case gives one chunked request without
 * Content-Length, whatever the body holds; any other, and a Connection naming a framing
 * field, is refused naming the field.
 */
public final class RequestFieldsTest implements Test {
    /** Field names and values refused: {case, name, value}. */
    private static final String[][] FIELDS = {
        {"CR LF and a line in the name", "X-A: 1\r\nInjected-Key", "v"},
        {"a Host line before the real one", "Host: evil.example\r\n X", "v"},
        {"a blank in the name", "X A", "v"},
        {"a colon in the name", "X:A", "v"},
        {"NUL in the name", "X\u0000A", "v"},
        {"an empty name", "", "v"},
        {"CR LF in the value", "X-A", "a\r\nInjected: 1"},
        {"a folded value", "X-A", "a\r\n b"},
        {"a bare LF in the value", "X-A", "a\nInjected: 1"},
        {"a bare CR in the value", "X-A", "a\rInjected: 1"},
        {"NUL in the value", "X-A", "a\u0000b"},
        {"DEL in the value", "X-A", "a\u007fb"},
    };
    /** URLs refused, after the server's address: {case, rest}. */
    private static final String[][] URLS = {
        {"CR LF in the path", "/capture/refused/a HTTP/1.0\r\n\r\nGET /b"},
        {"a bare LF in the path", "/capture/refused/a\nb"},
        {"a bare CR in the path", "/capture/refused/a\rb"},
        {"NUL in the path", "/capture/refused/a\u0000b"},
        {"a blank in the path", "/capture/refused/a b"},
        {"CR LF in the query", "/capture/refused/q?a=1\r\nInjected: 1"},
    };

    /** Transfer-Encoding values the MIDlet sets: taken as chunked, or refused (null). */
    private static final String[][] CODINGS = {
        {"chunked", "chunked"}, {"Chunked", "chunked"}, {" CHUNKED\t", "chunked"},
        {"gzip, chunked", null}, {"chunked, gzip", null}, {"identity", null}, {"", null},
    };
    /** Connection values: {value, the field the refusal names, or null when taken}. */
    private static final String[][] CONNECTIONS = {
        {"close", null}, {"keep-alive", null}, {"close, Content-Length", "Content-Length"},
        {"transfer-encoding", "transfer-encoding"}, {"Upgrade,HOST", "HOST"},
    };
    /** A body that holds the end of a chunked body and a request of its own. */
    private static final String SMUGGLED = "0\r\n\r\nGET /capture/smuggled HTTP/1.1\r\n"
            + "Host: evil.example\r\n\r\n";

    public void run() throws IOException {
        framing();
        String base = Http.base("http");
        for (int i = 0; i < FIELDS.length; i++) {
            HttpConnection c = Http.open(base + "/capture/refused/field" + i);
            try {
                c.setRequestProperty(FIELDS[i][1], FIELDS[i][2]);
                Check.fail(FIELDS[i][0] + ": taken");
            } catch (IllegalArgumentException e) {
                // Refused before anything was sent.
            }
            Check.equal(FIELDS[i][0] + ": not kept", null, c.getRequestProperty(FIELDS[i][1]));
            c.close();
        }
        String[] schemes = {base, "https://127.0.0.1:" + Servers.port("http")};
        for (int i = 0; i < URLS.length; i++) {
            for (int s = 0; s < schemes.length; s++) {
                try {
                    Http.open(schemes[s] + URLS[i][1]).close();
                    Check.fail(URLS[i][0] + ": opened (" + schemes[s] + ")");
                } catch (IllegalArgumentException e) {
                    // Refused when opened.
                }
            }
        }
        Check.equal("requests that reached the server", "200 0", Http.get(base + "/refused-count"));

        HttpConnection c = Http.open(base + "/capture");
        c.setRequestProperty("user-agent", "Mine/1");
        c.setRequestProperty("HOST", "evil.example");
        c.setRequestProperty("content-length", "999");
        c.setRequestProperty("X-Tab", "a\tb");
        Check.equal("names compare without case", "GET /capture HTTP/1.1\r\n"
                + "User-Agent: Mine/1 UNTRUSTED/1.0\r\nHOST: 127.0.0.1:" + Servers.port("http")
                + "\r\nContent-Length: 0\r\nX-Tab: a\tb\r\n\r\n", Http.text(c));
        Check.equal("read back in any case", "Mine/1", c.getRequestProperty("User-Agent"));
        c.close();
    }

    private void framing() throws IOException {
        String base = Http.base("http");
        for (int i = 0; i < CODINGS.length; i++) {
            String value = CODINGS[i][0];
            HttpConnection c = Http.open(base + (CODINGS[i][1] != null ? "/capture/te"
                    : "/capture/refused/te" + i));
            try {
                c.setRequestProperty("Transfer-Encoding", value);
                Check.that(CODINGS[i][1] != null, "Transfer-Encoding " + value + ": taken");
            } catch (IllegalArgumentException e) {
                Check.that(CODINGS[i][1] == null, "Transfer-Encoding " + value + ": refused");
                Check.that(e.getMessage().indexOf("Transfer-Encoding") >= 0,
                        "the refusal names the field: " + e.getMessage());
                c.close();
                continue;
            }
            c.setRequestProperty("Content-Length", "5");
            Http.post(c, SMUGGLED.getBytes(), false);
            String request = Http.text(c);
            c.close();
            String head = request.substring(0, request.indexOf("\r\n\r\n") + 4);
            String body = request.substring(head.length());
            Check.that(head.startsWith("POST /capture/te HTTP/1.1\r\nTransfer-Encoding: chunked\r\n")
                    && head.indexOf("Content-Length") < 0 && head.indexOf("UNTRUSTED/1.0") > 0,
                    "Transfer-Encoding " + value + ": the engine's head: " + head);
            Check.equal("Transfer-Encoding " + value + ": the body in one chunk",
                    Integer.toHexString(SMUGGLED.length()) + "\r\n" + SMUGGLED + "\r\n0\r\n\r\n",
                    body);
        }
        for (int i = 0; i < CONNECTIONS.length; i++) {
            HttpConnection c = Http.open(base + "/capture/refused/connection" + i);
            String named = CONNECTIONS[i][1];
            try {
                c.setRequestProperty("Connection", CONNECTIONS[i][0]);
                Check.that(named == null, "Connection " + CONNECTIONS[i][0] + ": taken");
            } catch (IllegalArgumentException e) {
                Check.that(named != null && e.getMessage().indexOf("Connection") >= 0
                        && e.getMessage().indexOf(named) >= 0,
                        "Connection " + CONNECTIONS[i][0] + ": " + e.getMessage());
            }
            c.close();
        }
        HttpConnection c = Http.open(base + "/capture/refused/name");
        try {
            c.setRequestProperty("X\nA", "v");
            Check.fail("a name with LF: taken");
        } catch (IllegalArgumentException e) {
            Check.equal("the refusal names the field and why",
                    "Request header name \"X\\u000aA\" is not a token", e.getMessage());
        }
        try {
            c.setRequestProperty("X-A", "a\rb");
            Check.fail("a value with CR: taken");
        } catch (IllegalArgumentException e) {
            Check.equal("the refusal names the field and why",
                    "Request header X-A: the value holds a control character", e.getMessage());
        }
        c.close();
    }
}
