package com.vorx.net.http;

import com.vorx.util.PropertyTable;

/**
 * The header fields of a response, kept as the bytes they came in (Latin-1, CRs dropped) with
 * four marks a field: where its name starts, its colon, the end of its line and the end of
 * the lines folded into it. The engine looks at the few fields it acts on in place, in the
 * line it read (kindOf, valueIsChunked, length), before it adds the line. Names and values
 * become Strings only when the MIDlet first asks for a field, all of them at once: the name
 * in lower case, the value trimmed, each folded line joined to it behind a CR LF. Fields of
 * interim (1xx) heads stay, in order, before the final head's.
 */
final class ResponseHeaders {
    /** What kindOf answers: a field the engine does not act on, or one it does. */
    static final int OTHER = 0;
    static final int CONTENT_LENGTH = 1;
    static final int TRANSFER_ENCODING = 2;

    private static final byte[] CONTENT_LENGTH_NAME = name("content-length");
    private static final byte[] TRANSFER_ENCODING_NAME = name("transfer-encoding");
    private static final byte[] CHUNKED = name("chunked");

    private byte[] text = new byte[512];
    private int used;
    /** Per field: name, colon, end of its line, end of its folded lines (indexes into text). */
    private int[] marks = new int[4 * 16];
    private int fields;
    /** The field folded lines continue, -1 at the start of a head; its folds end at foldEnd. */
    private int last = -1;
    private int foldEnd;
    /** A line was folded into the last field since endFold last counted its folds. */
    private boolean folded;
    /** The fields as Strings, made at the first question, and how many fields it holds. */
    private PropertyTable table;
    private int tabled;

    private static byte[] name(String text) {
        byte[] b = new byte[text.length()];
        for (int i = 0; i < b.length; i++) {
            b[i] = (byte) text.charAt(i);
        }
        return b;
    }

    /** A head begins: a folded line cannot continue a field of the head before. */
    void beginHead() {
        last = -1;
    }

    /** Whether a folded line has a field to continue. */
    boolean canFold() {
        return last >= 0;
    }

    /** Appends the header line b[0 .. n), whose first colon is at colon (> 0). */
    synchronized void add(byte[] b, int colon, int n) {
        int at = room(n);
        System.arraycopy(b, 0, text, at, n);
        int[] m = marks;
        if (4 * fields == m.length) {
            m = new int[2 * m.length];
            System.arraycopy(marks, 0, m, 0, marks.length);
            marks = m;
        }
        int i = 4 * fields;
        m[i] = at;
        m[i + 1] = at + colon;
        m[i + 2] = at + n;
        m[i + 3] = at + n;
        last = fields;
        foldEnd = at + n;
        fields++;
    }

    /**
     * Appends the folded line b[0 .. n) to the last field's value; the folds count once
     * endFold comes (before the next field, at the end of the head), not when the head fails
     * before.
     */
    synchronized void fold(byte[] b, int n) {
        int at = room(n + 2);
        byte[] t = text;
        t[at] = '\r';
        t[at + 1] = '\n';
        System.arraycopy(b, 0, t, at + 2, n);
        foldEnd = at + 2 + n;
        folded = true;
    }

    /** The lines folded into the last field count. */
    void endFold() {
        if (folded) {
            countFolds();
        }
    }

    private synchronized void countFolds() {
        folded = false;
        if (last >= 0 && marks[4 * last + 3] != foldEnd) {
            marks[4 * last + 3] = foldEnd;
            if (last < tabled) {
                table.setValueAt(last, value(last));
            }
        }
    }

    /** Where n more bytes go in text, grown as needed. */
    private int room(int n) {
        int at = used;
        if (at + n > text.length) {
            byte[] t = new byte[Math.max(2 * text.length, at + n)];
            System.arraycopy(text, 0, t, 0, at);
            text = t;
        }
        used = at + n;
        return at;
    }

    /** Of the header line b (its first colon at colon): OTHER, CONTENT_LENGTH or
     * TRANSFER_ENCODING, the name in any case. */
    static int kindOf(byte[] b, int colon) {
        if (colon == CONTENT_LENGTH_NAME.length && sameLetters(b, 0, CONTENT_LENGTH_NAME, colon)) {
            return CONTENT_LENGTH;
        }
        return colon == TRANSFER_ENCODING_NAME.length
                && sameLetters(b, 0, TRANSFER_ENCODING_NAME, colon) ? TRANSFER_ENCODING : OTHER;
    }

    /** Whether b[from .. from + n) is the start of the lower-case ASCII name in any case. */
    private static boolean sameLetters(byte[] b, int from, byte[] name, int n) {
        for (int k = 0; k < n; k++) {
            int c = b[from + k];
            if (c >= 'A' && c <= 'Z') {
                c += 'a' - 'A';
            }
            if (c != name[k]) {
                return false;
            }
        }
        return true;
    }

    /** Where a value after the colon at colon starts: past the blanks (up to ' ') behind it. */
    private static int valueFrom(byte[] b, int colon, int end) {
        int from = colon + 1;
        while (from < end && (b[from] & 0xff) <= ' ') {
            from++;
        }
        return from;
    }

    /** Where a value from from ends on its line (at end): before its last blanks. */
    private static int valueTo(byte[] b, int from, int end) {
        int to = end;
        while (to > from && (b[to - 1] & 0xff) <= ' ') {
            to--;
        }
        return to;
    }

    /**
     * Whether the value of the header line b[0 .. n) (not empty, in any case) is "chunked"
     * or the start of it, as a Transfer-Encoding that asks for chunks is taken.
     */
    static boolean valueIsChunked(byte[] b, int colon, int n) {
        int from = valueFrom(b, colon, n);
        int length = valueTo(b, from, n) - from;
        return length > 0 && length <= CHUNKED.length && sameLetters(b, from, CHUNKED, length);
    }

    /**
     * The value of the header line b[0 .. n) as a length: a decimal int that is not negative,
     * as Integer.parseInt reads it ("-0" is 0); -1 for any other value.
     */
    static int length(byte[] b, int colon, int n) {
        int from = valueFrom(b, colon, n);
        int to = valueTo(b, from, n);
        boolean negative = from < to && b[from] == '-';
        int k = negative ? from + 1 : from;
        if (k == to) {
            return -1;
        }
        int value = 0;
        for (; k < to; k++) {
            int d = b[k] - '0';
            if (d < 0 || d > 9 || value > 214748364 || value == 214748364 && d > 7) {
                return -1;
            }
            value = value * 10 + d;
        }
        return negative && value != 0 ? -1 : value;
    }

    // The MIDlet's questions.

    synchronized String get(String lowerCaseName) {
        return strings().get(lowerCaseName);
    }

    synchronized String keyAt(int n) {
        return n >= 0 && n < fields ? strings().keyAt(n) : null;
    }

    synchronized String valueAt(int n) {
        return n >= 0 && n < fields ? strings().valueAt(n) : null;
    }

    /** The table of the fields as Strings, brought up to the fields read so far. */
    private PropertyTable strings() {
        if (table == null) {
            table = new PropertyTable();
        }
        for (; tabled < fields; tabled++) {
            int i = 4 * tabled;
            table.add(latin1(text, marks[i], marks[i + 1] - marks[i]).toLowerCase(),
                    value(tabled));
        }
        return table;
    }

    /** Field f's value: the rest of its line after the colon, trimmed, then its folds. */
    private String value(int f) {
        int foldFrom = marks[4 * f + 2];
        int from = valueFrom(text, marks[4 * f + 1], foldFrom);
        int to = valueTo(text, from, foldFrom);
        int foldTo = marks[4 * f + 3];
        char[] c = new char[to - from + foldTo - foldFrom];
        int n = 0;
        for (int k = from; k < to; k++) {
            c[n++] = (char) (text[k] & 0xff);
        }
        for (int k = foldFrom; k < foldTo; k++) {
            c[n++] = (char) (text[k] & 0xff);
        }
        return new String(c);
    }

    /** The bytes b[off .. off + n) as Latin-1 text. */
    static String latin1(byte[] b, int off, int n) {
        char[] c = new char[n];
        for (int k = 0; k < n; k++) {
            c[k] = (char) (b[off + k] & 0xff);
        }
        return new String(c);
    }
}
