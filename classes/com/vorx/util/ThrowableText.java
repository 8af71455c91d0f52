package com.vorx.util;

/**
 * The text of a Throwable a suite threw, as the platform shows or records it. A suite's
 * Throwable may override toString (and printStackTrace): what that code throws stays here,
 * and the class's name stands in for the text, so that reporting a suite's failure never
 * fails the platform path that reports it. A text of any length is cut to MOST_CHARACTERS,
 * the cut marked, so that a report that quotes it twice or three times fits in memory.
 */
public final class ThrowableText {
    /** The longest text kept whole. */
    public static final int MOST_CHARACTERS = 1000;

    private ThrowableText() {
    }

    /**
     * t.toString(), cut after MOST_CHARACTERS with " ... (N more characters)" when longer;
     * t's class name when that throws (an OutOfMemoryError too) or answers null.
     */
    public static String of(Throwable t) {
        try {
            String text = t.toString();
            if (text != null) {
                return bounded(text);
            }
        } catch (Throwable e) {
            // The suite's own text failed; its class names it.
        }
        return t.getClass().getName();
    }

    private static String bounded(String text) {
        int length = text.length();
        if (length <= MOST_CHARACTERS) {
            return text;
        }
        int kept = MOST_CHARACTERS;
        char last = text.charAt(kept - 1);
        if (last >= '\uD800' && last <= '\uDBFF') {
            kept--;  // a pair is kept whole or not at all
        }
        // A copy: the part alone would hold the whole text's characters.
        return new StringBuffer(kept + 40).append(text.substring(0, kept)).append(" ... (")
                .append(length - kept).append(" more characters)").toString();
    }

    /** t's stack trace on standard error; its class name alone when printing it throws. */
    public static void print(Throwable t) {
        try {
            t.printStackTrace();
        } catch (Throwable e) {
            System.err.println(t.getClass().getName());
        }
    }
}
