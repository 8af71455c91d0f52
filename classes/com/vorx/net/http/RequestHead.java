package com.vorx.net.http;

/**
 * The request line and header block as the bytes that go out: text is narrowed to ISO-8859-1
 * as it is appended ('?' for a character past it), so the head is never a String first.
 */
final class RequestHead {
    byte[] bytes = new byte[256];
    int count;
    private char[] chars = new char[64];

    private void room(int n) {
        if (count + n > bytes.length) {
            byte[] larger = new byte[Math.max(2 * bytes.length, count + n)];
            System.arraycopy(bytes, 0, larger, 0, count);
            bytes = larger;
        }
    }

    void append(String text) {
        int n = text.length();
        if (n > chars.length) {
            chars = new char[Math.max(n, 2 * chars.length)];
        }
        char[] c = chars;
        text.getChars(0, n, c, 0);
        room(n);
        byte[] b = bytes;
        int at = count;
        for (int i = 0; i < n; i++) {
            char ch = c[i];
            b[at + i] = (byte) (ch < 256 ? ch : '?');
        }
        count = at + n;
    }

    void append(byte[] text) {
        int n = text.length;
        room(n);
        System.arraycopy(text, 0, bytes, count, n);
        count += n;
    }

    void append(char c) {
        room(1);
        bytes[count++] = (byte) (c < 256 ? c : '?');
    }

    /** The decimal digits of n (not negative). */
    void appendDecimal(int n) {
        int digits = 1;
        for (int rest = n / 10; rest > 0; rest /= 10) {
            digits++;
        }
        room(digits);
        for (int at = count + digits - 1; at >= count; at--) {
            bytes[at] = (byte) ('0' + n % 10);
            n /= 10;
        }
        count += digits;
    }

    /** The text's bytes as append makes them. */
    static byte[] bytesOf(String text) {
        RequestHead head = new RequestHead();
        head.append(text);
        byte[] b = new byte[head.count];
        System.arraycopy(head.bytes, 0, b, 0, head.count);
        return b;
    }
}
