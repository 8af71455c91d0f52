package com.vorx.midp;

/**
 * Notifications to the platform (PlatformRequestCodes): URLs to open ("tel:", "http:" and
 * "https:" reach the platform) and the codes that have no effect here. The platform acts on a
 * URL at once: a web URL is handed over only after the user's yes (UrlRequests), and only a
 * URL that passed the check of a suite's texts (RequestText.isPlainUrl).
 */
public final class PlatformRequests {
    private PlatformRequests() {
    }

    /** Answers HANDLED when the platform took a URL, else 0. */
    public static int notify(int code, int detail, Object argument) {
        if (code != PlatformRequestCodes.OPEN_URL || !(argument instanceof String)) {
            return 0;
        }
        return openUrl((String) argument);
    }

    /** Whether the URL is one the browser takes ("http:" or "https:", as written). */
    public static boolean isWebUrl(String url) {
        return url.startsWith("http:") || url.startsWith("https:");
    }

    /** Whether a browser can be started (the opener property names a program). */
    public static native boolean browserAvailable();

    /** Starts the browser on its own start page: 0 when it started, -1 otherwise. */
    public static native int openBrowser();

    private static native int openUrl(String url);
}
