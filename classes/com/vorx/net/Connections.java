package com.vorx.net;

import com.vorx.ams.session.Scheduler;
import com.vorx.net.sms.SmsConnectionImpl;
import com.vorx.security.SecurityPolicy;
import com.vorx.util.SuiteText;
import java.io.IOException;
import javax.microedition.io.Connection;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.Connector;

/**
 * Opening connections by URL, for Connector and for the runtime's own clients. The scheme
 * picks the handler class from {@link #HANDLERS}; the URL's host and port, and then the
 * handler's own reading of the URL, are checked before anything is opened or the user is
 * asked anything; unsigned suites may not reach web ports over raw sockets, and the running
 * suite must hold the scheme's permission.
 */
public final class Connections {
    /**
     * The handler class of each scheme, in pairs. A scheme that Connector accepts (see
     * isSupported) but whose handler is not here gives "Cannot create ... protocol instance.".
     * Handlers are made by name, so each is listed in classes/visible-by-name.txt.
     */
    private static final String[] HANDLERS = {
        "http", "com.vorx.net.http.HttpConnectionImpl",
        "socket", "com.vorx.net.SocketConnectionImpl",
        "file", "com.vorx.io.file.FileConnectionImpl",
        "ssl", "com.vorx.tls.SslConnectionImpl",
        "https", "com.vorx.tls.HttpsConnectionImpl",
        "sms", "com.vorx.net.sms.SmsConnectionImpl",
    };

    /** The schemes a handler serves. */
    private static final String[] SCHEMES = {"http", "https", "ssl", "sms", "file", "socket"};

    /** The class of HANDLERS[2 * i + 1] once it was looked up by name; null until then. */
    private static final Class[] handlerClasses = new Class[HANDLERS.length / 2];

    private Connections() {
    }

    /**
     * Opens a connection; with skipPermissionCheck the suite's permissions and the port
     * rules are not consulted (the runtime's own clients, which open sockets for HTTP).
     */
    public static Connection openInternal(String name, int mode, boolean timeouts,
            boolean skipPermissionCheck) throws IOException {
        String[] parts = splitUrl(name);
        String scheme = parts[0];
        String rest = parts[1];
        if (mode < Connector.READ || mode > Connector.READ_WRITE) {
            throw new IllegalArgumentException();
        }
        if (scheme.equals("socket") && rest.startsWith("//:")) {
            // The one server socket: the running suite's push registration of the port.
            if (!skipPermissionCheck) {
                checkUnsignedPort(scheme, rest, Scheduler.currentSuiteSignedFlag());
                Scheduler.checkPermission(SecurityPolicy.permissionForUrl(name), name);
            }
            return PushedSocketNotifier.open(rest);
        }
        checkSupported(scheme, rest);
        boolean socket = scheme.equals("socket");
        if ((socket || scheme.equals("http") || scheme.equals("https")) && rest.startsWith("//")) {
            String s = rest.substring(2);
            int end = s.length();
            end = before(s, '/', end);
            end = before(s, '#', end);
            end = before(s, '?', end);
            if (!isValidHostPort(s.substring(0, end), socket)) {
                throw new IllegalArgumentException();
            }
        }
        if (!skipPermissionCheck) {
            checkUnsignedPort(scheme, rest, Scheduler.currentSuiteSignedFlag());
        }
        ProtocolHandler handler = createHandler(scheme, rest);
        handler.checkUrl(rest, mode);
        if (!skipPermissionCheck && !scheme.equals("file")) {
            Scheduler.checkPermission(SecurityPolicy.permissionForUrl(name), name);
        }
        return handler.openPrim(rest, mode, timeouts);
    }

    private static int before(String s, char c, int end) {
        int at = s.indexOf(c);
        return at >= 0 && at < end ? at : end;
    }

    /**
     * A push registration's connection as its suite could open it: "socket://:port" and
     * "sms://:port" pass the checks of open (its parsers of each, the ports an unsigned suite
     * may not use, the ports nobody may listen on) and come back as the registry keeps them,
     * the scheme and the port's digits ("socket://:5000"). Any other connection is
     * ConnectionNotFoundException; a server socket without a port IllegalArgumentException.
     */
    public static String pushConnection(String name, boolean signed)
            throws ConnectionNotFoundException {
        String[] parts = splitUrl(name);
        String scheme = parts[0];
        String rest = parts[1];
        if (scheme.equals("socket") && rest.startsWith("//:")) {
            checkUnsignedPort(scheme, rest, signed);
            int port = PushedSocketNotifier.port(rest);
            if (port == 0) {
                throw new IllegalArgumentException("No port in " + scheme + " connection");
            }
            return "socket://:" + port;
        }
        if (scheme.equals("sms")) {
            int port = SmsConnectionImpl.serverPort(rest);
            if (port >= 0) {
                return "sms://:" + port;
            }
        }
        throw new ConnectionNotFoundException("No push for " + scheme + " connections");
    }

    /** Unsigned suites reach no web port over raw sockets and no HTTPS port over ssl. */
    private static void checkUnsignedPort(String scheme, String rest, boolean signed) {
        boolean socket = scheme.equals("socket");
        if ((socket || scheme.equals("ssl")) && !signed) {
            String authority = rest.startsWith("//") ? rest.substring(2) : rest;
            int end = authority.length();
            end = before(authority, '/', end);
            end = before(authority, ';', end);
            end = before(authority, '#', end);
            end = before(authority, '?', end);
            authority = authority.substring(0, end);
            int colon = authority.indexOf(':');
            String portText = colon >= 0 ? authority.substring(colon + 1) : "";
            if (portText.length() > 0) {
                int port;
                try {
                    port = Integer.parseInt(portText);
                } catch (NumberFormatException e) {
                    throw new IllegalArgumentException();
                }
                if (port < 0 || port > 65535) {
                    throw new IllegalArgumentException("port " + port);
                }
                if (port == 443 || (socket && (port == 80 || port == 8080))) {
                    throw new SecurityException("port " + port);
                }
            }
        }
    }

    /**
     * {scheme in lower case, the rest after its ':'}; IllegalArgumentException for a malformed
     * name, and for one that fails the check of a suite's texts (SuiteText: controls, unpaired
     * surrogates, length; blanks are the handler's to judge).
     */
    public static String[] splitUrl(String name) {
        int colon = name == null ? -1 : name.indexOf(':');
        if (colon <= 0) {
            throw new IllegalArgumentException(name);
        }
        SuiteText.check("the connection text", name, SuiteText.URL_LIMIT, true);
        String scheme = name.substring(0, colon).toLowerCase();
        for (int i = 0; i < colon; i++) {
            char c = scheme.charAt(i);
            boolean letter = c >= 'a' && c <= 'z';
            if (!(letter || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))) {
                throw new IllegalArgumentException(name);
            }
        }
        return new String[] {scheme, name.substring(colon + 1)};
    }

    /** ConnectionNotFoundException unless a handler serves the scheme and the rest. */
    public static void checkSupported(String scheme, String rest) throws ConnectionNotFoundException {
        if (rest == null) {
            throw new ConnectionNotFoundException("No protocol specified");
        }
        if (!isSupported(scheme, rest)) {
            throw new ConnectionNotFoundException("Cannot create " + scheme + "," + rest);
        }
    }

    public static boolean isSupported(String scheme, String rest) {
        if (rest.length() == 0) {
            return false;
        }
        if (scheme.equals("socket")) {
            return !rest.startsWith("//:");
        }
        for (int i = 0; i < SCHEMES.length; i++) {
            if (SCHEMES[i].equals(scheme)) {
                return true;
            }
        }
        return false;
    }

    /** A new, unopened handler of the scheme. */
    public static ProtocolHandler createHandler(String scheme, String rest)
            throws ConnectionNotFoundException {
        if (rest == null || rest.length() == 0) {
            throw new ConnectionNotFoundException("No protocol specified");
        }
        for (int i = 0; i < HANDLERS.length; i += 2) {
            if (HANDLERS[i].equals(scheme)) {
                try {
                    return (ProtocolHandler) handlerClass(i / 2).newInstance();
                } catch (ClassNotFoundException e) {
                    break;
                } catch (InstantiationException e) {
                    break;
                } catch (IllegalAccessException e) {
                    break;
                }
            }
        }
        throw new ConnectionNotFoundException("Cannot create " + scheme + " protocol instance.");
    }

    /** The handler class of HANDLERS pair n, looked up by name at its first use only. */
    private static Class handlerClass(int n) throws ClassNotFoundException {
        synchronized (handlerClasses) {
            if (handlerClasses[n] == null) {
                handlerClasses[n] = Class.forName(HANDLERS[2 * n + 1]);
            }
            return handlerClasses[n];
        }
    }

    /**
     * Whether text ("host", "host:port", ":port") is a well-formed host and port; with
     * requirePort the port must be there. IllegalArgumentException for a port out of range.
     */
    public static boolean isValidHostPort(String text, boolean requirePort) {
        if (text == null) {
            return false;
        }
        if (text.length() == 0) {
            return true;
        }
        String host;
        int colon = text.indexOf(':');
        if (colon < 0) {
            if (requirePort) {
                return false;
            }
            host = text;
        } else {
            host = text.substring(0, colon);
            String port = text.substring(colon + 1);
            if (port.length() > 0) {
                int value;
                try {
                    value = Integer.parseInt(port);
                } catch (NumberFormatException e) {
                    return false;
                }
                if (value < 0 || value > 65535) {
                    throw new IllegalArgumentException("port " + port);
                }
            } else if (requirePort) {
                return false;
            }
        }
        if (host.length() == 0) {
            return true;
        }
        boolean numeric = true;
        int labels = 0;
        String last = null;
        int start = 0;
        while (true) {
            int dot = host.indexOf('.', start);
            String label = dot < 0 ? host.substring(start) : host.substring(start, dot);
            if (label.length() == 0) {
                return false;
            }
            labels++;
            last = label;
            if (!(numeric && isByteNumber(label))) {
                numeric = false;
                if (!isLabel(label)) {
                    return false;
                }
            }
            if (dot < 0) {
                break;
            }
            start = dot + 1;
        }
        if (numeric && labels >= 2) {
            return true;
        }
        if (!isLetterOrDigit(last.charAt(0))) {
            return false;
        }
        if (labels == 4) {
            for (int i = 0; i < last.length(); i++) {
                char c = last.charAt(i);
                if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
                    return false;
                }
            }
        }
        return true;
    }

    private static boolean isByteNumber(String label) {
        if (label.length() > 3) {
            return false;
        }
        int value = 0;
        for (int i = 0; i < label.length(); i++) {
            char c = label.charAt(i);
            if (c < '0' || c > '9') {
                return false;
            }
            value = value * 10 + (c - '0');
        }
        return value <= 255;
    }

    private static boolean isLabel(String label) {
        int n = label.length();
        if (!isLetterOrDigit(label.charAt(0)) || !isLetterOrDigit(label.charAt(n - 1))) {
            return false;
        }
        for (int i = 1; i < n - 1; i++) {
            char c = label.charAt(i);
            if (!isLetterOrDigit(c) && c != '-') {
                return false;
            }
        }
        return true;
    }

    private static boolean isLetterOrDigit(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    }
}
