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

    /**
     * The text with its %-escapes decoded as URLs carry text: each run of escaped bytes read
     * as UTF-8. A byte that begins no well-formed UTF-8 sequence stands for the character of
     * its 8-bit code, so an older URL escaped byte per character still reads as it did.
     */
    public static String unescapeUtf8(String s) {
        int n = s.length();
        if (s.indexOf('%') < 0) {
            return s;
        }
        StringBuffer out = new StringBuffer(n);
        byte[] run = new byte[n / 3];
        int i = 0;
        while (i < n) {
            char c = s.charAt(i);
            if (c != '%') {
                out.append(c);
                i++;
                continue;
            }
            int count = 0;
            while (i < n && s.charAt(i) == '%') {
                run[count++] = (byte) escapedByte(s, i);
                i += 3;
            }
            appendUtf8(out, run, count);
        }
        return out.toString();
    }

    /** The byte of the escape at index i (the '%'). */
    private static int escapedByte(String s, int i) {
        if (i + 2 >= s.length()) {
            throw new IllegalArgumentException("Incomplete URI escape sequence in " + s);
        }
        int high = Character.digit(s.charAt(i + 1), 16);
        int low = Character.digit(s.charAt(i + 2), 16);
        if (high < 0 || low < 0) {
            throw new IllegalArgumentException(s);
        }
        return high * 16 + low;
    }

    /** Decodes count bytes as UTF-8 into out; see unescapeUtf8 for bytes that are not. */
    private static void appendUtf8(StringBuffer out, byte[] bytes, int count) {
        int i = 0;
        while (i < count) {
            int b = bytes[i] & 0xff;
            int length = b < 0x80 ? 1 : b < 0xc2 ? 0 : b < 0xe0 ? 2 : b < 0xf0 ? 3 : b < 0xf5 ? 4 : 0;
            int code = length == 2 ? b & 0x1f : length == 3 ? b & 0x0f : b & 0x07;
            boolean wellFormed = length > 0 && i + length <= count;
            for (int k = 1; wellFormed && k < length; k++) {
                int next = bytes[i + k] & 0xff;
                wellFormed = (next & 0xc0) == 0x80;
                code = (code << 6) | (next & 0x3f);
            }
            if (length == 1 || !wellFormed || (length == 3 && code < 0x800)
                    || (length == 4 && (code < 0x10000 || code > 0x10ffff))) {
                out.append((char) b);
                i++;
            } else if (length == 4) {
                code -= 0x10000;
                out.append((char) (0xd800 + (code >> 10))).append((char) (0xdc00 + (code & 0x3ff)));
                i += 4;
            } else {
                out.append((char) code);
                i += length;
            }
        }
    }

    /**
     * The text with every character but letters, digits and those of keep as %XX of its
     * UTF-8 bytes (a surrogate pair as the four bytes of its code point).
     */
    public static String escapeUtf8(String text, String keep) {
        StringBuffer out = new StringBuffer(text.length());
        int n = text.length();
        for (int i = 0; i < n; i++) {
            char c = text.charAt(i);
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                    || keep.indexOf(c) >= 0) {
                out.append(c);
            } else if (c < 0x80) {
                appendEscape(out, c);
            } else if (c < 0x800) {
                appendEscape(out, 0xc0 | (c >> 6));
                appendEscape(out, 0x80 | (c & 0x3f));
            } else if (c >= 0xd800 && c < 0xdc00 && i + 1 < n && text.charAt(i + 1) >= 0xdc00
                    && text.charAt(i + 1) < 0xe000) {
                int code = 0x10000 + ((c - 0xd800) << 10) + (text.charAt(++i) - 0xdc00);
                appendEscape(out, 0xf0 | (code >> 18));
                appendEscape(out, 0x80 | ((code >> 12) & 0x3f));
                appendEscape(out, 0x80 | ((code >> 6) & 0x3f));
                appendEscape(out, 0x80 | (code & 0x3f));
            } else {
                appendEscape(out, 0xe0 | (c >> 12));
                appendEscape(out, 0x80 | ((c >> 6) & 0x3f));
                appendEscape(out, 0x80 | (c & 0x3f));
            }
        }
        return out.toString();
    }

    private static void appendEscape(StringBuffer out, int b) {
        out.append('%').append(HEX.charAt((b >> 4) & 15)).append(HEX.charAt(b & 15));
    }

    private static final String HEX = "0123456789ABCDEF";
}
