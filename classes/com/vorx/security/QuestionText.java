package com.vorx.security;

/**
 * What a suite gave, made fit to stand inside one of the system's questions: its control,
 * line-ending and direction characters shown as escapes (a backslash, "u" and four hex
 * digits), so that it can neither break the question into lines of its own nor turn its
 * words around, and its length bounded, ending with "..." when cut, so that the question's
 * own words stay on the screen.
 */
public final class QuestionText {
    /** The most characters a resource takes in a question, the "..." included. */
    public static final int RESOURCE_LIMIT = 120;
    /** The most characters a suite's name or vendor takes in a question. */
    public static final int NAME_LIMIT = 60;

    private static final String HEX = "0123456789ABCDEF";
    private static final String ELLIPSIS = "...";

    private QuestionText() {
    }

    /** The text as it is shown: escaped, and cut to at most limit characters. */
    public static String shown(String text, int limit) {
        if (text == null) {
            return null;
        }
        StringBuffer out = new StringBuffer(text.length() + 8);
        int cut = -1;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            int width = isHidden(c) ? 6 : 1;
            if (cut < 0 && out.length() + width > limit - ELLIPSIS.length()) {
                cut = out.length();
            }
            if (isHidden(c)) {
                out.append("\\u");
                for (int shift = 12; shift >= 0; shift -= 4) {
                    out.append(HEX.charAt((c >> shift) & 15));
                }
            } else {
                out.append(c);
            }
        }
        if (out.length() > limit) {
            if (cut > 0 && isHigh(out.charAt(cut - 1))) {
                cut--;
            }
            out.setLength(cut);
            out.append(ELLIPSIS);
        }
        return out.toString();
    }

    /**
     * A URL as shown: as shown(), except that the end of its authority (its host and port,
     * after any user name) is never cut off. When the scheme and the authority do not fit,
     * the authority's start gives way ("http://...@host:80..."), so that a long user name
     * cannot push the server the URL goes to out of the question.
     */
    public static String shownUrl(String url, int limit) {
        int from = url == null ? -1 : url.indexOf("://") + 3;
        if (from < 3 || shown(url, Integer.MAX_VALUE).length() <= limit) {
            return shown(url, limit);
        }
        int to = from;
        while (to < url.length() && "/?#".indexOf(url.charAt(to)) < 0) {
            to++;
        }
        if (shown(url.substring(0, to), Integer.MAX_VALUE).length()
                <= limit - ELLIPSIS.length()) {
            return shown(url, limit);
        }
        String prefix = shown(url.substring(0, from), limit) + ELLIPSIS;
        int room = limit - prefix.length() - ELLIPSIS.length();
        int start = to;
        for (int width = 0; start > from; ) {
            char c = url.charAt(start - 1);
            boolean pair = !isHigh(c) && c >= 0xD800 && c <= 0xDFFF && start - 2 >= from
                    && isHigh(url.charAt(start - 2));
            int w = pair ? 2 : isHidden(c) ? 6 : 1;
            if (width + w > room) {
                break;
            }
            width += w;
            start -= pair ? 2 : 1;
        }
        if (room < 1 || start == to) {
            return shown(url, limit);
        }
        return prefix + shown(url.substring(start, to), Integer.MAX_VALUE)
                + (to < url.length() ? ELLIPSIS : "");
    }

    private static boolean isHigh(char c) {
        return c >= 0xD800 && c <= 0xDBFF;
    }

    /**
     * Characters that would not show as themselves: C0 and C1 controls and DEL (which a
     * terminal may take as the start of a control sequence), the line and paragraph
     * separators, and the marks, embeddings, overrides and isolates of the bidirectional
     * algorithm. The system escapes them wherever a text of a suite goes into a line of its
     * own: a question, the command line's answers.
     */
    public static boolean isHidden(char c) {
        return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f
            || (c >= 0x2028 && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0xfeff;
    }
}
