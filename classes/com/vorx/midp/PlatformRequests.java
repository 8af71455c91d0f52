package com.vorx.midp;

/** Notifications to the platform: URLs to open and the codes that have no effect here. */
public final class PlatformRequests {
    /** Open a URL: "tel:", "http:" and "https:" reach the platform. */
    public static final int OPEN_URL = 10;
    public static final int RESUME_REQUEST = 15;
    /** The answer for a URL the platform took. */
    public static final int HANDLED = 9;

    private PlatformRequests() {
    }

    /** Answers HANDLED when the platform took a URL, else 0. */
    public static int notify(int code, int detail, Object argument) {
        if (code != OPEN_URL || !(argument instanceof String)) {
            return 0;
        }
        return openUrl((String) argument);
    }

    private static native int openUrl(String url);
}
