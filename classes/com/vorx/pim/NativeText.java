package com.vorx.pim;

import java.io.UnsupportedEncodingException;
import java.util.Calendar;
import java.util.Date;
import java.util.Vector;

/**
 * The vCard 2.1 and vCalendar 1.0 text of a stored item as the store hands it to the class
 * side: one line a property, "name[;parameters]:value", lines without a value left out. A
 * value that holds a line break or a character outside ASCII, or begins or ends with a
 * blank or a control character, is written quoted-printable over its stored bytes
 * (storedBytes) with "CHARSET=UTF-8", so that no stored value can break the text or lose a
 * character in it.
 */
final class NativeText {
    private final StringBuffer text = new StringBuffer(256);

    NativeText(String begin) {
        text.append(begin);
    }

    /** Adds a line for a non-empty value; parameters may be null. */
    void line(String name, String parameters, String value) {
        if (value == null || value.length() == 0) {
            return;
        }
        text.append(name);
        if (parameters != null) {
            text.append(';').append(parameters);
        }
        if (needsEncoding(value)) {
            text.append(";ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:")
                    .append(quotedPrintable(storedBytes(value)));
        } else {
            text.append(':').append(value);
        }
        text.append("\r\n");
    }

    /** Adds a note line, always quoted-printable. */
    void encodedLine(String name, String value) {
        if (value == null || value.length() == 0) {
            return;
        }
        text.append(name).append(";ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:")
                .append(quotedPrintable(storedBytes(value))).append("\r\n");
    }

    /** Adds the lines of values grouped by equal text, each with its parameters. */
    void groupedLines(String name, String[] values, String[] parameters) {
        Vector seen = new Vector();
        Vector params = new Vector();
        for (int i = 0; i < values.length; i++) {
            String value = values[i];
            if (value == null || value.length() == 0) {
                continue;
            }
            int at = seen.indexOf(value);
            if (at < 0) {
                seen.addElement(value);
                params.addElement(parameters[i]);
            } else {
                params.setElementAt(params.elementAt(at) + ";" + parameters[i], at);
            }
        }
        for (int i = 0; i < seen.size(); i++) {
            line(name, (String) params.elementAt(i), (String) seen.elementAt(i));
        }
    }

    String finish(String end) {
        return text.append(end).toString();
    }

    private static boolean needsEncoding(String value) {
        if (trimmedAtEnds(value)) {
            return true;
        }
        for (int i = 0; i < value.length(); i++) {
            char c = value.charAt(i);
            if (c == '\r' || c == '\n' || c > 126) {
                return true;
            }
        }
        return false;
    }

    /** The local date-time text "YYYYMMDDTHHMMSS" of a time. */
    static String dateText(long time) {
        Calendar c = Calendar.getInstance();
        c.setTime(new Date(time));
        StringBuffer b = new StringBuffer(15);
        pad(b, c.get(Calendar.YEAR), 4);
        pad(b, c.get(Calendar.MONTH) + 1, 2);
        pad(b, c.get(Calendar.DAY_OF_MONTH), 2);
        b.append('T');
        pad(b, c.get(Calendar.HOUR_OF_DAY), 2);
        pad(b, c.get(Calendar.MINUTE), 2);
        pad(b, c.get(Calendar.SECOND), 2);
        return b.toString();
    }

    private static void pad(StringBuffer b, int value, int width) {
        String digits = String.valueOf(value);
        for (int i = digits.length(); i < width; i++) {
            b.append('0');
        }
        b.append(digits);
    }

    /**
     * Whether a value begins or ends with a blank or a control character, which a reader
     * trims from a value written as it is.
     */
    static boolean trimmedAtEnds(String value) {
        return value.charAt(0) <= ' ' || value.charAt(value.length() - 1) <= ' ';
    }

    /**
     * The bytes the store keeps of a text: UTF-8, with an unpaired surrogate in the three-byte
     * form of its code unit, which the class library's UTF-8 decoder reads back as that unit;
     * so every text a suite commits comes back as it was.
     */
    static byte[] storedBytes(String value) {
        int n = 0;
        for (int i = 0; i < value.length(); i++) {
            char c = value.charAt(i);
            if (c < 0x80) {
                n++;
            } else if (c < 0x800) {
                n += 2;
            } else if (isPair(value, i)) {
                n += 4;
                i++;
            } else {
                n += 3;
            }
        }
        byte[] bytes = new byte[n];
        n = 0;
        for (int i = 0; i < value.length(); i++) {
            int c = value.charAt(i);
            if (c < 0x80) {
                bytes[n++] = (byte) c;
            } else if (c < 0x800) {
                bytes[n++] = (byte) (0xC0 | c >> 6);
                bytes[n++] = (byte) (0x80 | c & 0x3F);
            } else if (isPair(value, i)) {
                c = 0x10000 + ((c - 0xD800) << 10) + (value.charAt(++i) - 0xDC00);
                bytes[n++] = (byte) (0xF0 | c >> 18);
                bytes[n++] = (byte) (0x80 | c >> 12 & 0x3F);
                bytes[n++] = (byte) (0x80 | c >> 6 & 0x3F);
                bytes[n++] = (byte) (0x80 | c & 0x3F);
            } else {
                bytes[n++] = (byte) (0xE0 | c >> 12);
                bytes[n++] = (byte) (0x80 | c >> 6 & 0x3F);
                bytes[n++] = (byte) (0x80 | c & 0x3F);
            }
        }
        return bytes;
    }

    /** Whether a high surrogate at i has its low one after it. */
    private static boolean isPair(String value, int i) {
        char c = value.charAt(i);
        return c >= 0xD800 && c <= 0xDBFF && i + 1 < value.length()
                && value.charAt(i + 1) >= 0xDC00 && value.charAt(i + 1) <= 0xDFFF;
    }

    /** Quoted-printable of the UTF-8 bytes of a text (an unpaired surrogate as '?'). */
    static String quotedPrintable(String value) {
        try {
            return quotedPrintable(value.getBytes("UTF-8"));
        } catch (UnsupportedEncodingException e) {
            return quotedPrintable(value.getBytes());
        }
    }

    /**
     * Quoted-printable of bytes: printable bytes but '=' copied, blanks copied inside a line
     * below 64 characters, everything else "=XX"; a soft break "=\r\n" once a line reaches 65
     * characters. A blank that begins a line or ends the value is encoded too, since a reader
     * trims the value and takes a blank after a line break for a fold.
     */
    private static String quotedPrintable(byte[] bytes) {
        StringBuffer out = new StringBuffer(bytes.length * 3 / 2);
        int line = 0;
        for (int i = 0; i < bytes.length; i++) {
            int b = bytes[i] & 0xFF;
            boolean innerBlank = (b == ' ' || b == '\t') && line > 0 && line < 64
                    && i < bytes.length - 1;
            if (b >= '!' && b <= '~' && b != '=' || innerBlank) {
                out.append((char) b);
                line++;
            } else {
                out.append('=').append(HEX.charAt(b >> 4)).append(HEX.charAt(b & 15));
                line += 3;
            }
            if (line >= 65) {
                out.append("=\r\n");
                line = 0;
            }
        }
        return out.toString();
    }

    private static final String HEX = "0123456789ABCDEF";
    private static final String ALPHABET =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

    /**
     * Decodes Base64 text; a last group of 2 or 3 characters stands for 1 or 2 bytes. Null when
     * the text is empty, 1 more than a multiple of 4 long, or holds a foreign character.
     */
    static byte[] unbase64(String text) {
        int length = text.length();
        if (length == 0 || length % 4 == 1) {
            return null;
        }
        int pad = 0;
        while (pad < 2 && length > 0 && text.charAt(length - 1) == '=') {
            length--;
            pad++;
        }
        byte[] out = new byte[length * 3 / 4];
        int n = 0;
        int bits = 0;
        int held = 0;
        for (int i = 0; i < length; i++) {
            int v = ALPHABET.indexOf(text.charAt(i));
            if (v < 0) {
                return null;
            }
            bits = bits << 6 | v;
            held += 6;
            if (held >= 8) {
                held -= 8;
                out[n++] = (byte) (bits >> held);
            }
        }
        if (n != out.length) {
            byte[] shorter = new byte[n];
            System.arraycopy(out, 0, shorter, 0, n);
            out = shorter;
        }
        return out;
    }
}
