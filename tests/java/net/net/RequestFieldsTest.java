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
 * "content-length" take the engine's values; a tab in a value is kept.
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

    public void run() throws IOException {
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
}
