package net;

import com.vorx.net.Connections;
import harness.Check;
import harness.Test;
import java.io.IOException;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.Connector;

/** The dispatch: URL splitting, the host and port check, and what fails before any handler. */
public final class ConnectorTest implements Test {
    public void run() throws Exception {
        splitting();
        hostPorts();
        failures();
    }

    private void splitting() {
        String[] parts = Connections.splitUrl("HTTP://Host/Path");
        Check.equal("scheme in lower case", "http", parts[0]);
        Check.equal("rest keeps its case", "//Host/Path", parts[1]);
        Check.equal("empty rest", "", Connections.splitUrl("x-y.z+1:")[1]);
        String[] bad = {":rest", "norest", "1abc:x", "a_b:x", "a b:x"};
        for (int i = 0; i < bad.length; i++) {
            try {
                Connections.splitUrl(bad[i]);
                Check.fail("split " + bad[i]);
            } catch (IllegalArgumentException e) {
                Check.equal("message of " + bad[i], bad[i], e.getMessage());
            }
        }
    }

    // text, requirePort, expected ("true", "false" or the message of IllegalArgumentException).
    private static final String[][] HOST_PORTS = {
        {"", "true", "true"},
        {"host", "false", "true"},
        {"host", "true", "false"},
        {"host:", "true", "false"},
        {"host:", "false", "true"},
        {"host:80", "true", "true"},
        {":80", "true", "true"},
        {"host:x", "false", "false"},
        {"host:99999", "false", "port 99999"},
        {"host:-1", "true", "port -1"},
        {"10.0.0.1:1", "true", "true"},
        {"my-host.example.com", "false", "true"},
        {"a..b", "false", "false"},
        {".a", "false", "false"},
        {"-a.b", "false", "false"},
        {"a-.b", "false", "false"},
        {"a_b.c", "false", "false"},
        {"a.b.c.d1", "false", "false"},
        {"a.b.c.dd", "false", "true"},
        {"1.2.3.400", "false", "false"},
        {"300", "false", "true"},
        {"1.2", "false", "true"},
        {"a.b.c.d.e1", "false", "true"},
    };

    private void hostPorts() {
        for (int i = 0; i < HOST_PORTS.length; i++) {
            String[] row = HOST_PORTS[i];
            String outcome;
            try {
                outcome = String.valueOf(Connections.isValidHostPort(row[0], row[1].equals("true")));
            } catch (IllegalArgumentException e) {
                outcome = e.getMessage();
            }
            Check.equal(row[0] + " (port " + row[1] + ")", row[2], outcome);
        }
        Check.that(!Connections.isValidHostPort(null, false), "null is no host");
    }

    // url, mode, expected exception class and message (null: none).
    private static final Object[][] FAILURES = {
        {"socket://:5000", new Integer(3), ConnectionNotFoundException.class,
            "Cannot create socket,//:5000"},
        {"gopher://h/", new Integer(3), ConnectionNotFoundException.class, "Cannot create gopher,//h/"},
        {"http:", new Integer(3), ConnectionNotFoundException.class, "Cannot create http,"},
        {"gopher://h/", new Integer(0), IllegalArgumentException.class, null},
        {"gopher://h/", new Integer(4), IllegalArgumentException.class, null},
        {"socket://host", new Integer(3), IllegalArgumentException.class, null},
        {"socket://host:", new Integer(3), IllegalArgumentException.class, null},
        {"http://h:99999/", new Integer(3), IllegalArgumentException.class, "port 99999"},
        {"http://h:12a/", new Integer(3), IllegalArgumentException.class, null},
        {"http://a..b/", new Integer(3), IllegalArgumentException.class, null},
        {"http://:8080/x", new Integer(3), IllegalArgumentException.class, "missing host in URL"},
        {"https://:443/", new Integer(3), IllegalArgumentException.class, "missing host in URL"},
        {"ssl://:4443", new Integer(3), IllegalArgumentException.class, "Malformed address"},
        {"socket://h:8080", new Integer(3), SecurityException.class, "port 8080"},
        {"socket://h:80", new Integer(3), SecurityException.class, "port 80"},
        {"socket://h:443", new Integer(3), SecurityException.class, "port 443"},
        {"ssl://h:443", new Integer(3), SecurityException.class, "port 443"},
        {"ssl://h:443/x", new Integer(3), SecurityException.class, "port 443"},
        {"ssl://h:4x3", new Integer(3), IllegalArgumentException.class, null},
        {"socket:h:1", new Integer(3), IllegalArgumentException.class,
            "Protocol must start with \"//\" h:1"},
        {"socket://h/x:1", new Integer(3), IllegalArgumentException.class, null},
        {"1http://h/", new Integer(3), IllegalArgumentException.class, "1http://h/"},
    };

    private void failures() throws IOException {
        for (int i = 0; i < FAILURES.length; i++) {
            String url = (String) FAILURES[i][0];
            int mode = ((Integer) FAILURES[i][1]).intValue();
            Class expected = (Class) FAILURES[i][2];
            try {
                Connector.open(url, mode).close();
                Check.fail("opened " + url);
            } catch (Exception e) {
                Check.equal("exception of " + url + " mode " + mode, expected, e.getClass());
                Check.equal("message of " + url + " mode " + mode, FAILURES[i][3], e.getMessage());
            }
        }
        // A connection kind that has no stream of that direction: the connection is closed
        // and IllegalArgumentException passes on.
        try {
            Connector.openInputStream("gopher:x");
            Check.fail("opened gopher");
        } catch (ConnectionNotFoundException e) {
            Check.equal("stream of an unknown scheme", "Cannot create gopher,x", e.getMessage());
        }
    }
}
