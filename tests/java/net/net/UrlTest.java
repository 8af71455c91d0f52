package net;

import com.vorx.net.ParsedUrl;
import com.vorx.net.UriUtil;
import harness.Check;
import harness.Test;

/** URLs split into their parts, written back, completed from a base; %-escapes. */
public final class UrlTest implements Test {
    public void run() {
        parts();
        badUrls();
        resolving();
        unescaping();
    }

    // url, then scheme, authority, host, port, path, query, fragment, domain, toString.
    private static final String[][] PARTS = {
        {"http://www.example.com/a?x=1", "http", "www.example.com", "www.example.com", "-1", "/a",
            "x=1", null, "example.com", "http://www.example.com/a?x=1"},
        {"http://host:8080/", "http", "host:8080", "host", "8080", null, null, null, null,
            "http://host:8080"},
        {"http:", "http", null, null, "-1", null, null, null, null, "http://"},
        {"http://[::1]", "http", "[::1]", "[::1]", "-1", null, null, null, null, "http://[::1]"},
        {"http://[::1]:8080/p", "http", "[::1]:8080", "[::1]", "8080", "/p", null, null, null,
            "http://[::1]:8080/p"},
        {"http://h:-5/p", "http", "h:-5", "h", "-5", "/p", null, null, null, "http://h:-5/p"},
        {"http://10.0.0.1/x#frag", "http", "10.0.0.1", "10.0.0.1", "-1", "/x", null, "frag", null,
            "http://10.0.0.1/x#frag"},
        {"http://h/p?#", "http", "h", "h", "-1", "/p", null, null, null, "http://h/p"},
        {"dir/b.jar", null, null, null, "-1", "dir/b.jar", null, null, null, "dir/b.jar"},
        {"a.jad?q#f", null, null, null, "-1", "a.jad", "q", "f", null, "a.jad?q#f"},
        {"//h.example/x", null, "h.example", "h.example", "-1", "/x", null, null, "example",
            "h.example/x"},
    };

    private void parts() {
        for (int i = 0; i < PARTS.length; i++) {
            String[] row = PARTS[i];
            ParsedUrl u = new ParsedUrl(row[0]);
            String what = row[0] + ": ";
            Check.equal(what + "scheme", row[1], u.scheme);
            Check.equal(what + "authority", row[2], u.authority);
            Check.equal(what + "host", row[3], u.host);
            Check.equal(what + "port", Integer.parseInt(row[4]), u.port);
            Check.equal(what + "path", row[5], u.path);
            Check.equal(what + "query", row[6], u.query);
            Check.equal(what + "fragment", row[7], u.fragment);
            Check.equal(what + "domain", row[8], u.domain);
            Check.equal(what + "text", row[9], u.toString());
        }
        ParsedUrl given = new ParsedUrl("http", "//h:81/p");
        Check.equal("scheme given", "http://h:81/p", given.toString());
        Check.equal("scheme given, port", 81, given.port);
    }

    private void badUrls() {
        String[] bad = {"http://h:x/", "http://h o/", "http://h\"/", "http://h<>/", "http://h\u0100/"};
        String[] messages = {"invalid port", null, null, null, null};
        for (int i = 0; i < bad.length; i++) {
            try {
                new ParsedUrl(bad[i]);
                Check.fail("accepted " + bad[i]);
            } catch (IllegalArgumentException e) {
                Check.equal("message of " + bad[i], messages[i], e.getMessage());
            }
        }
        ParsedUrl noHost = new ParsedUrl("http://:80/x");
        Check.that(noHost.host == null && noHost.port == 80 && "/x".equals(noHost.path),
                "an empty host is none");
    }

    // relative, base, result.
    private static final String[][] RESOLVED = {
        {"b.jar", "http://h/dir/a.jad", "http://h/dir/b.jar"},
        {"/b.jar", "http://h:81/dir/a.jad", "http://h:81/b.jar"},
        {"//other/b.jar", "http://h/dir/a.jad", "other/b.jar"},
        {"b.jar?x", "http://h/a.jad?y", "http://h/b.jar?x"},
        {"?x", "http://h/dir/a.jad", "http://h/dir/a.jad?x"},
        // The base's root folder: its lone "/" is not kept, but the result is still a path.
        {"b.jar", "http://h/", "http://h/b.jar"},
    };

    private void resolving() {
        for (int i = 0; i < RESOLVED.length; i++) {
            ParsedUrl u = new ParsedUrl(RESOLVED[i][0]);
            u.resolve(RESOLVED[i][1]);
            Check.equal(RESOLVED[i][0] + " against " + RESOLVED[i][1], RESOLVED[i][2], u.toString());
        }
        ParsedUrl u = new ParsedUrl("b.jar");
        u.resolve("http://h:81/dir/a.jad");
        Check.equal("host taken from the base", "h", u.host);
        Check.equal("port taken from the base", 81, u.port);
    }

    private void unescaping() {
        Check.equal("%41b", "Ab", UriUtil.unescape("%41b"));
        Check.equal("both cases", "\u00ff\u00ff", UriUtil.unescape("%ff%FF"));
        Check.equal("no escape", "plain", UriUtil.unescape("plain"));
        String[] bad = {"%4", "a%", "%zz", "%4g"};
        String[] messages = {"Incomplete URI escape sequence in %4",
            "Incomplete URI escape sequence in a%", "%zz", "%4g"};
        for (int i = 0; i < bad.length; i++) {
            try {
                UriUtil.unescape(bad[i]);
                Check.fail("unescaped " + bad[i]);
            } catch (IllegalArgumentException e) {
                Check.equal("message of " + bad[i], messages[i], e.getMessage());
            }
        }
    }
}
