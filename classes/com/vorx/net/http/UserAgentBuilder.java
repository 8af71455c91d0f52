package com.vorx.net.http;

/** The User-Agent text of HTTP requests and downloads, made once a class side. */
public final class UserAgentBuilder {
    private static String userAgent;

    private UserAgentBuilder() {
    }

    /** "microedition.ua.default" when set, else the platform, profiles and configuration. */
    public static synchronized String getUserAgent() {
        if (userAgent == null) {
            String given = System.getProperty("microedition.ua.default");
            userAgent = given != null ? given
                    : System.getProperty("microedition.platform") + " Profile/"
                            + System.getProperty("microedition.profiles") + " Configuration/"
                            + System.getProperty("microedition.configuration");
        }
        return userAgent;
    }
}
