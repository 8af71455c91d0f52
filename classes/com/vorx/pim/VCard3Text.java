package com.vorx.pim;

import java.util.Vector;

/**
 * The text escapes of vCard 3.0, in both directions, for every text value of a 3.0 card: a
 * '\', ';' or ',' is written with a '\' before it and a line break (CR LF, LF or CR alone) as
 * "\n"; reading takes "\\", "\;", "\," and "\n" or "\N" (a LF) back and leaves a '\' before
 * anything else as it is. A 3.0 card has one kind of line break, so a CR LF or a lone CR
 * comes back as LF.
 *
 * Structured values (N, ADR) are parts joined by ';'. ORG is the organisation's name and its
 * units joined by ';', which a contact keeps as one text with the ';' in it: so its ';' are
 * written as they are and every "\;" of another program's card reads as ';' too.
 *
 * Telephone numbers and URLs are no text values and are written as they are, but other
 * programs escape them like texts; neither has a '\' of its own, so reading takes the escapes
 * back there too and writing doubles a '\' they hold.
 */
final class VCard3Text {
    private VCard3Text() {
    }

    /** A text value written with every escape. */
    static String escape(String text) {
        return escape(text, "\\;,", true);
    }

    /** An ORG text: escaped, its ';' left as the separators of its units. */
    static String escapeUnits(String text) {
        return escape(text, "\\,", true);
    }

    /** A telephone number or a URL: as it is, but for each '\' doubled. */
    static String escapeBackslashes(String text) {
        return escape(text, "\\", false);
    }

    /** The parts escaped and joined by ';'; a null part is empty. */
    static String join(String[] parts) {
        StringBuffer text = new StringBuffer();
        for (int k = 0; k < parts.length; k++) {
            if (k > 0) {
                text.append(';');
            }
            if (parts[k] != null) {
                text.append(escape(parts[k]));
            }
        }
        return text.toString();
    }

    /** The text with its escapes taken back. */
    static String unescape(String text) {
        if (text.indexOf('\\') < 0) {
            return text;
        }
        StringBuffer out = new StringBuffer(text.length());
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            char next = i + 1 < text.length() ? text.charAt(i + 1) : 0;
            if (c == '\\' && (next == '\\' || next == ';' || next == ',')) {
                out.append(next);
                i++;
            } else if (c == '\\' && (next == 'n' || next == 'N')) {
                out.append('\n');
                i++;
            } else {
                out.append(c);
            }
        }
        return out.toString();
    }

    /** The pieces between the separators that have no '\' before them, each unescaped. */
    static String[] split(String text, char separator) {
        Vector pieces = new Vector();
        int start = 0;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '\\') {
                i++;
            } else if (c == separator) {
                pieces.addElement(unescape(text.substring(start, i)));
                start = i + 1;
            }
        }
        pieces.addElement(unescape(text.substring(start)));
        String[] all = new String[pieces.size()];
        pieces.copyInto(all);
        return all;
    }

    /** The text with a '\' before each marked character, and its line breaks as "\n" if asked. */
    private static String escape(String text, String marked, boolean lineBreaks) {
        StringBuffer out = new StringBuffer(text.length() + 8);
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (lineBreaks && (c == '\r' || c == '\n')) {
                out.append("\\n");
                if (c == '\r' && i + 1 < text.length() && text.charAt(i + 1) == '\n') {
                    i++;
                }
            } else if (marked.indexOf(c) >= 0) {
                out.append('\\').append(c);
            } else {
                out.append(c);
            }
        }
        return out.toString();
    }
}
