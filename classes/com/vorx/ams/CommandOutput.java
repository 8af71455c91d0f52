package com.vorx.ams;

import com.vorx.security.QuestionText;

/**
 * What the command line's commands say: their answers (the suite list, what an install,
 * remove or rename did) as lines on the process's standard output, their errors on its
 * standard error, both in UTF-8 and apart from the console's debug lines.
 */
public final class CommandOutput {
    private static final int OUTPUT = 1;
    private static final int ERROR = 2;

    private CommandOutput() {
    }

    /** A line of a command's answer. */
    public static void answer(String line) {
        writeLine(OUTPUT, line);
    }

    /** A line saying why a command failed. */
    public static void error(String line) {
        writeLine(ERROR, line);
    }

    /**
     * A console line of the platform's own (a warning, a dialogue shown without a window), as
     * given and a line feed, in UTF-8 after the console's pending line. Names and texts a
     * suite gave go in through oneLine: the console's print stream has Latin-1 alone, and
     * printed there a CJK name became "?".
     */
    public static void console(String line) {
        writeConsoleLine(line);
    }

    /**
     * The text on one line, safe for a terminal: a backslash is doubled, line feed, carriage
     * return and tab become \\n, \\r and \\t, and the other characters that would not show
     * as themselves (controls, separators, direction marks: QuestionText.isHidden) become
     * \\uXXXX.
     */
    public static String oneLine(String text) {
        StringBuffer line = null;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            String escape = c == '\\' ? "\\\\" : c == '\n' ? "\\n" : c == '\r' ? "\\r"
                    : c == '\t' ? "\\t" : QuestionText.isHidden(c) ? unicodeEscape(c) : null;
            if (escape != null && line == null) {
                line = new StringBuffer(text.substring(0, i));
            }
            if (line != null) {
                if (escape != null) {
                    line.append(escape);
                } else {
                    line.append(c);
                }
            }
        }
        return line == null ? text : line.toString();
    }

    private static String unicodeEscape(char c) {
        String hex = Integer.toHexString(c);
        return "\\u0000".substring(0, 6 - hex.length()) + hex;
    }

    /** Writes the line and a line feed to standard output (1) or standard error (2). */
    private static native void writeLine(int stream, String line);

    /** Writes "[JAVA]", the line and a line feed to the debug output, as one piece. */
    private static native void writeConsoleLine(String line);
}
