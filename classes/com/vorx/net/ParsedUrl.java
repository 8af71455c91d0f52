package com.vorx.net;

/**
 * A URL split into its parts: scheme, authority (host and port), path, query and fragment.
 * Parts that are absent stay null (the port -1). A relative URL is completed from a base
 * with {@link #makeAbsolute}; {@link #toString} writes the parts back as text.
 */
public class ParsedUrl {
    public String scheme;
    public String authority;
    public String path;
    public String query;
    public String fragment;
    public String host;
    public int port = -1;
    /** The host after its first '.', for a host name (not an address) that has one. */
    public String domain;

    /** Parses a full or relative URL. */
    public ParsedUrl(String url) {
        int n = url.length();
        int start = 0;
        for (int i = 0; i < n; i++) {
            char c = url.charAt(i);
            if (c == '#' || c == '/' || c == '?') {
                break;
            }
            if (c == ':') {
                scheme = url.substring(0, i);
                if (i == n - 1) {
                    return;
                }
                start = i + 1;
                break;
            }
        }
        parse(url, start);
    }

    /** Parses rest, the text after the given scheme and its ':'. */
    public ParsedUrl(String scheme, String rest) {
        this.scheme = scheme;
        parse(rest, 0);
    }

    private void parse(String s, int start) {
        boolean hasAuthority = s.startsWith("//", start);
        int authorityStart = hasAuthority ? start + 2 : start;
        int end = s.length();
        int hash = s.indexOf('#', authorityStart);
        if (hash >= 0) {
            if (hash + 1 < s.length()) {
                fragment = s.substring(hash + 1);
            }
            end = hash;
        }
        int pathEnd = end;
        int question = s.indexOf('?', authorityStart);
        if (question >= 0 && question < end) {
            if (question + 1 < end) {
                query = s.substring(question + 1, end);
            }
            pathEnd = question;
        }
        if (!hasAuthority) {
            if (pathEnd - start >= 2) {
                path = s.substring(start, pathEnd);
            }
            return;
        }
        int authorityEnd = pathEnd;
        int slash = s.indexOf('/', authorityStart);
        if (slash >= 0 && slash < pathEnd) {
            if (pathEnd - slash >= 2) {
                path = s.substring(slash, pathEnd);
            }
            authorityEnd = slash;
        }
        if (authorityEnd <= authorityStart) {
            return;
        }
        authority = s.substring(authorityStart, authorityEnd);
        int colon = authority.lastIndexOf(':');
        if (colon > authority.indexOf(']')) {
            String portText = authority.substring(colon + 1);
            if (portText.length() > 0) {
                try {
                    port = Integer.parseInt(portText);
                } catch (NumberFormatException e) {
                    throw new IllegalArgumentException("invalid port");
                }
            }
            host = authority.substring(0, colon);
        } else {
            host = authority;
        }
        if (host.length() == 0) {
            host = null;
            return;
        }
        for (int i = 0; i < host.length(); i++) {
            char c = host.charAt(i);
            if (c <= ' ' || c == 0x7f || c == '"' || c == '#' || c == '<' || c == '>' || c > 0xff) {
                throw new IllegalArgumentException();
            }
        }
        char first = host.charAt(0);
        int dot = host.indexOf('.');
        if (!(first >= '0' && first <= '9') && first != '[' && dot >= 0) {
            domain = host.substring(dot + 1);
        }
    }

    /** Completes this URL from the URL text base. */
    public void resolve(String base) {
        makeAbsolute(new ParsedUrl(base));
    }

    /**
     * Completes a reference met on the page or in the answer at base: as makeAbsolute, and
     * one that names its server ("//host/path") takes base's scheme too. Written back without
     * one, "//file:///x" would name a device file and "//socket://h:1/x" a socket.
     */
    public void resolveReference(String base) {
        ParsedUrl b = new ParsedUrl(base);
        makeAbsolute(b);
        scheme = b.scheme;
    }

    /**
     * Completes a URL without authority from base: its scheme and authority, and its path
     * when this one has none or a relative one (taken against base's folder).
     */
    public void makeAbsolute(ParsedUrl base) {
        if (authority != null) {
            return;
        }
        scheme = base.scheme;
        authority = base.authority;
        host = base.host;
        port = base.port;
        domain = base.domain;
        if (path == null) {
            path = base.path;
        } else if (!path.startsWith("/")) {
            if (base.path != null && base.path.startsWith("/")) {
                path = base.path.substring(0, base.path.lastIndexOf('/') + 1) + path;
            } else if (base.path == null && authority != null) {
                // The base's root folder, whose lone "/" is not kept.
                path = "/" + path;
            }
        }
    }

    public String toString() {
        StringBuffer b = new StringBuffer();
        if (scheme != null) {
            b.append(scheme).append("://");
        }
        if (authority != null) {
            b.append(authority);
        }
        if (path != null) {
            b.append(path);
        }
        if (query != null) {
            b.append('?').append(query);
        }
        if (fragment != null) {
            b.append('#').append(fragment);
        }
        return b.toString();
    }
}
