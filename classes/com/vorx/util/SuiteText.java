package com.vorx.util;

/**
 * The one check of a text a suite hands the platform (a URL or connection text, a filter, a
 * name, a message) before the platform acts on it or it crosses into native code: no
 * control character (C0, DEL, C1, the line and paragraph separators), no surrogate without
 * its partner (such a text has no UTF-8 form, so native code could only guess at it), and
 * no more characters than the place it goes to takes. A pair of surrogates is one
 * character and passes.
 */
public final class SuiteText {
    /** The most characters a URL or a connection text may hold. */
    public static final int URL_LIMIT = 4096;

    private static final String HEX = "0123456789ABCDEF";

    private SuiteText() {
    }

    /**
     * Why the text may not go where it was meant to (null when it may): more characters than
     * the limit, a control character, an unpaired surrogate, or (unless blanks are allowed)
     * a blank.
     */
    public static String fault(String text, int limit, boolean blanks) {
        int n = text.length();
        if (n > limit) {
            return "more than " + limit + " characters";
        }
        for (int i = 0; i < n; i++) {
            char c = text.charAt(i);
            if (c >= 0xD800 && c <= 0xDFFF) {
                boolean paired = c <= 0xDBFF && i + 1 < n && text.charAt(i + 1) >= 0xDC00
                        && text.charAt(i + 1) <= 0xDFFF;
                if (!paired) {
                    return "an unpaired surrogate " + unit(c) + " at " + i;
                }
                i++;
            } else if (isControl(c)) {
                return "the control character " + unit(c) + " at " + i;
            } else if (c == ' ' && !blanks) {
                return "a blank at " + i;
            }
        }
        return null;
    }

    /** IllegalArgumentException naming what the text is and its fault, unless it may go. */
    public static void check(String what, String text, int limit, boolean blanks) {
        String fault = fault(text, limit, blanks);
        if (fault != null) {
            throw new IllegalArgumentException(what + " holds " + fault);
        }
    }

    /** C0 and C1 controls, DEL, and the line and paragraph separators. */
    public static boolean isControl(char c) {
        return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
    }

    private static String unit(char c) {
        StringBuffer out = new StringBuffer("U+");
        for (int shift = 12; shift >= 0; shift -= 4) {
            out.append(HEX.charAt((c >> shift) & 15));
        }
        return out.toString();
    }
}
