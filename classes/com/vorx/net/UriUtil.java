package com.vorx.net;

/** %-escapes of URIs. */
public final class UriUtil {
    private UriUtil() {
    }

    /** The text with every "%" and two hexadecimal digits replaced by the character of that 8-bit code. */
    public static String unescape(String s) {
        int n = s.length();
        if (s.indexOf('%') < 0) {
            return s;
        }
        StringBuffer out = new StringBuffer(n);
        for (int i = 0; i < n; i++) {
            char c = s.charAt(i);
            if (c != '%') {
                out.append(c);
                continue;
            }
            if (i + 2 >= n) {
                throw new IllegalArgumentException("Incomplete URI escape sequence in " + s);
            }
            int high = Character.digit(s.charAt(i + 1), 16);
            int low = Character.digit(s.charAt(i + 2), 16);
            if (high < 0 || low < 0) {
                throw new IllegalArgumentException(s);
            }
            out.append((char) (high * 16 + low));
            i += 2;
        }
        return out.toString();
    }
}
