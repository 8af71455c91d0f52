package com.vorx.pim;

/** Splits a value at a separator; the last piece is what remains after the last one. */
final class ValueTokenizer {
    String remaining;
    private final String separator;

    ValueTokenizer(String text, String separator) {
        remaining = text;
        this.separator = separator;
    }

    /** The text before the next separator, or null when there is none left. */
    String next() {
        if (remaining == null || separator == null) {
            return null;
        }
        int at = remaining.indexOf(separator);
        if (at < 0) {
            return null;
        }
        String piece = remaining.substring(0, at);
        remaining = remaining.substring(at + separator.length());
        return piece;
    }
}
