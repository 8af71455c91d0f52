package com.vorx.net;

import com.vorx.util.SuiteText;

/**
 * What text a suite or a descriptor may hand to a request the platform frames: a URL holds
 * no blank and no control character (so it cannot end a request line or a header, nor carry
 * a second request), a header name is an HTTP token, and a header value holds no control
 * character but the tab. Checked before anything is sent.
 */
public final class RequestText {
    private RequestText() {
    }

    /**
     * Whether the URL holds neither a blank nor a control character nor an unpaired
     * surrogate and fits SuiteText.URL_LIMIT (the one check of a suite's texts, SuiteText).
     */
    public static boolean isPlainUrl(String url) {
        return SuiteText.fault(url, SuiteText.URL_LIMIT, false) == null;
    }

    /**
     * Whether the URL names a web server: "http:" or "https:" in any case. The platform opens
     * only such a URL for what a server or descriptor names (a download, a redirect, a report,
     * a page's link): another scheme's connection (a socket's connect) would be made before
     * anything could refuse it.
     */
    public static boolean isWebUrl(String url) {
        String lower = url.toLowerCase();
        return lower.startsWith("http:") || lower.startsWith("https:");
    }

    /** Whether the name is a token: one or more of the letters, digits and !#$%&'*+-.^_`|~. */
    public static boolean isToken(String name) {
        int n = name.length();
        if (n == 0) {
            return false;
        }
        for (int i = 0; i < n; i++) {
            char c = name.charAt(i);
            boolean alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
                    || (c >= '0' && c <= '9');
            if (!alphanumeric && "!#$%&'*+-.^_`|~".indexOf(c) < 0) {
                return false;
            }
        }
        return true;
    }

    /** Whether the header value holds no control character (C0 but the tab, or DEL). */
    public static boolean isFieldValue(String value) {
        for (int i = value.length() - 1; i >= 0; i--) {
            char c = value.charAt(i);
            if ((c < ' ' && c != '\t') || c == 0x7F) {
                return false;
            }
        }
        return true;
    }

    /**
     * The text as a refusal shows it: quoted, each character outside the printable ASCII
     * range as a backslash, 'u' and four hexadecimal digits, cut after 40 characters.
     */
    public static String shown(String text) {
        StringBuffer b = new StringBuffer("\"");
        int n = Math.min(text.length(), 40);
        for (int i = 0; i < n; i++) {
            char c = text.charAt(i);
            if (c >= ' ' && c < 0x7F) {
                b.append(c);
            } else {
                String hex = Integer.toHexString(c);
                b.append("\\u").append("0000".substring(hex.length())).append(hex);
            }
        }
        return b.append(n < text.length() ? "\"..." : "\"").toString();
    }
}
