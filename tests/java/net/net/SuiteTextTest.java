package net;

import com.vorx.util.SuiteText;
import harness.Check;
import harness.Test;
import java.io.IOException;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;

/**
 * The one check of the texts a suite hands the platform, through Connector.open of every
 * scheme: a text holding a control character (C0, DEL, C1, a line separator), a surrogate
 * without its partner, or more than SuiteText.URL_LIMIT characters is refused with
 * IllegalArgumentException before anything is opened or sent (the capture server counts
 * every request with "/refused/" in it: none may arrive). A surrogate pair, a comma, a
 * semicolon and the percent-escape of each refused character are plain text and go, the
 * escapes reaching the server as they were written.
 */
public final class SuiteTextTest implements Test {
    /** Refused: {case, text}. */
    private static final String[][] HOSTILE = {
        {"a lone high surrogate", "a\uD800b"},
        {"a lone low surrogate", "a\uDC00b"},
        {"a high surrogate at the end", "a\uD83D"},
        {"two high surrogates", "\uD83D\uD83D"},
        {"CR", "a\rb"},
        {"LF", "a\nb"},
        {"CR LF", "a\r\nX-Injected: 1"},
        {"NUL", "a\u0000b"},
        {"DEL", "a\u007fb"},
        {"C1 NEL", "a\u0085b"},
        {"C1 CSI", "a\u009b2Jb"},
        {"a line separator", "a\u2028b"},
        {"65 536 characters", repeat('d', 65536)},
        {"one past the limit", repeat('d', SuiteText.URL_LIMIT + 1)},
    };
    /** Taken: {case, text}. */
    private static final String[][] PLAIN = {
        {"a surrogate pair", "a\uD83D\uDE00b"},
        {"a comma", "a,b"},
        {"a semicolon", "a;b"},
        {"600 characters", repeat('d', 600)},
        {"escaped CR LF", "a%0D%0AX-Injected:%201"},
        {"escaped NUL", "a%00b"},
        {"escaped C1", "a%C2%85b"},
        {"escaped lone surrogate", "a%ED%A0%80b"},
        {"escaped newline", "a%0Ab"},
    };

    public void run() throws IOException {
        String base = Http.base("http");
        String[] prefixes = {base + "/capture/refused/", "socket://127.0.0.1:9/refused/",
            "sms://+1555", "file:///Temp/refused/", "https://127.0.0.1:9/refused/"};
        for (int i = 0; i < HOSTILE.length; i++) {
            Check.that(SuiteText.fault(HOSTILE[i][1], SuiteText.URL_LIMIT, true) != null,
                    HOSTILE[i][0] + ": a fault");
            for (int p = 0; p < prefixes.length; p++) {
                try {
                    Connector.open(prefixes[p] + HOSTILE[i][1]).close();
                    Check.fail(HOSTILE[i][0] + ": opened (" + prefixes[p] + ")");
                } catch (IllegalArgumentException e) {
                    Check.that(e.getMessage() != null
                            && e.getMessage().startsWith("the connection text holds "),
                            HOSTILE[i][0] + ": the reason " + e.getMessage());
                }
            }
        }
        Check.equal("requests that reached the server", "200 0", Http.get(base + "/refused-count"));

        for (int i = 0; i < PLAIN.length; i++) {
            Check.equal(PLAIN[i][0] + ": no fault", null,
                    SuiteText.fault(PLAIN[i][1], SuiteText.URL_LIMIT, true));
            if (PLAIN[i][1].indexOf('%') >= 0 || PLAIN[i][1].charAt(1) < 0x80) {
                HttpConnection c = Http.open(base + "/capture/" + PLAIN[i][1]);
                String request = Http.text(c);
                c.close();
                Check.that(request.startsWith("GET /capture/" + PLAIN[i][1] + " HTTP/1.1\r\n"),
                        PLAIN[i][0] + ": sent as written");
            }
        }
        // Blanks are the handler's to judge: a file name may hold one, a request line not.
        Check.equal("a blank in a name", null, SuiteText.fault("a b", 10, true));
        Check.that(SuiteText.fault("a b", 10, false) != null, "a blank in a URL");
    }

    private static String repeat(char c, int n) {
        StringBuffer b = new StringBuffer(n);
        for (int i = 0; i < n; i++) {
            b.append(c);
        }
        return b.toString();
    }
}
