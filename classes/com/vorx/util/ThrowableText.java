package com.vorx.util;

/**
 * The text of a Throwable a suite threw, as the platform shows or records it. A suite's
 * Throwable may override toString (and printStackTrace): what that code throws stays here,
 * and the class's name stands in for the text, so that reporting a suite's failure never
 * fails the platform path that reports it.
 */
public final class ThrowableText {
    private ThrowableText() {
    }

    /** t.toString(), or t's class name when that throws or answers null. */
    public static String of(Throwable t) {
        try {
            String text = t.toString();
            if (text != null) {
                return text;
            }
        } catch (Throwable e) {
            // The suite's own text failed; its class names it.
        }
        return t.getClass().getName();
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
