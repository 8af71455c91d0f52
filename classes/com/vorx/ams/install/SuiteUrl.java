package com.vorx.ams.install;

import com.vorx.net.UriUtil;

/**
 * The parts of a suite's URL that installing needs: scheme, authority (with the host) and
 * path, relative references resolved against the JAD's URL, and the network domain an update
 * must come from.
 */
final class SuiteUrl {
    final String scheme;
    final String authority;
    final String host;
    final String path;
    /** The URL had "//" after its scheme, with or without an authority. */
    final boolean slashes;

    private SuiteUrl(String scheme, boolean slashes, String authority, String host,
            String path) {
        this.slashes = slashes;
        this.scheme = scheme;
        this.authority = authority;
        this.host = host;
        this.path = path;
    }

    /** Splits a URL; a reference without a scheme has a null one. */
    static SuiteUrl parse(String url) {
        String scheme = null;
        String rest = url;
        int colon = url.indexOf(':');
        if (colon > 0 && isScheme(url.substring(0, colon))) {
            scheme = url.substring(0, colon);
            rest = url.substring(colon + 1);
        }
        String authority = null;
        String host = null;
        boolean slashes = rest.startsWith("//");
        if (slashes) {
            int end = rest.indexOf('/', 2);
            int query = rest.indexOf('?', 2);
            if (end < 0 || (query >= 0 && query < end)) {
                end = query;
            }
            if (end < 0) {
                end = rest.length();
            }
            authority = rest.substring(2, end);
            rest = rest.substring(end);
            host = hostOf(authority);
            if (authority.length() == 0) {
                authority = null;
            }
        }
        int query = rest.indexOf('?');
        int fragment = rest.indexOf('#');
        int end = query >= 0 ? query : rest.length();
        if (fragment >= 0 && fragment < end) {
            end = fragment;
        }
        return new SuiteUrl(scheme, slashes, authority, host, rest.substring(0, end));
    }

    /** Whether the URL names a local file: "file:///" in any case. */
    static boolean isFile(String url) {
        return url.length() >= 8 && url.substring(0, 8).toLowerCase().equals("file:///");
    }

    /**
     * The device path of a "file:///" URL: the text after those eight characters with its
     * %-escapes decoded as a file connection decodes them ("A%20B.jar" names the file
     * "A B.jar", "%C3%A9.jar" the file "\u00e9.jar").
     */
    static String filePath(String url) {
        return unescape(url.substring(8));
    }

    /**
     * A URL's path text with its %-escapes decoded as UTF-8, as FileConnection reads them, so
     * the installer and the suites' file connections name the same file; a '%' without two
     * hexadecimal digits stays as it is, and the escapes around it are decoded still, as the
     * command line decodes them when it copies a host file ("A%20B%zz.jar" names "A B%zz.jar").
     */
    static String unescape(String text) {
        StringBuffer out = null;
        int start = 0;
        for (int i = text.indexOf('%'); i >= 0; i = text.indexOf('%', i + 1)) {
            if (i + 2 < text.length() && Character.digit(text.charAt(i + 1), 16) >= 0
                    && Character.digit(text.charAt(i + 2), 16) >= 0) {
                i += 2;
                continue;
            }
            if (out == null) {
                out = new StringBuffer(text.length());
            }
            out.append(UriUtil.unescapeUtf8(text.substring(start, i))).append('%');
            start = i + 1;
        }
        String rest = UriUtil.unescapeUtf8(text.substring(start));
        return out == null ? rest : out.append(rest).toString();
    }

    /** A reference resolved against a base URL; an absolute one comes back as it is. */
    static String resolve(String reference, String base) {
        if (parse(reference).scheme != null) {
            return reference;
        }
        SuiteUrl baseUrl = parse(base);
        String scheme = baseUrl.scheme == null ? "" : baseUrl.scheme + ":";
        if (reference.startsWith("//")) {
            return scheme + reference;
        }
        String origin = scheme + (baseUrl.slashes
            ? "//" + (baseUrl.authority == null ? "" : baseUrl.authority) : "");
        if (reference.startsWith("/")) {
            return origin + reference;
        }
        return origin + baseUrl.path.substring(0, baseUrl.path.lastIndexOf('/') + 1) + reference;
    }

    /**
     * The network domain of the URL's host: the host without its first label. None (null) for
     * a host without a dot, an IP address (starting with a digit) or an IPv6 literal.
     */
    String networkDomain() {
        if (host == null || host.length() == 0) {
            return null;
        }
        char first = host.charAt(0);
        int dot = host.indexOf('.');
        if (dot < 0 || (first >= '0' && first <= '9') || first == '[') {
            return null;
        }
        return host.substring(dot + 1);
    }

    private static boolean isScheme(String text) {
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            boolean letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-'
                    || c == '.'))) {
                return false;
            }
        }
        return true;
    }

    private static String hostOf(String authority) {
        int at = authority.lastIndexOf('@');
        String hostPort = authority.substring(at + 1);
        if (hostPort.startsWith("[")) {
            int close = hostPort.indexOf(']');
            return close < 0 ? hostPort : hostPort.substring(0, close + 1);
        }
        int colon = hostPort.indexOf(':');
        return colon < 0 ? hostPort : hostPort.substring(0, colon);
    }
}
