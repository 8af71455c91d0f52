package javax.microedition.io;

import com.vorx.net.ProtocolHandler;

public class Connector {
    public static Connection open(String name) throws java.io.IOException {
        throw new Error("stand-in");
    }

    public static Connection openInternal(String name, int mode, boolean timeouts,
            boolean skipPermissionCheck) throws java.io.IOException {
        throw new Error("stand-in");
    }

    public static String[] splitUrl(String name) {
        throw new Error("stand-in");
    }

    public static void checkSupported(String scheme, String rest) throws ConnectionNotFoundException {
        throw new Error("stand-in");
    }

    public static boolean isSupported(String scheme, String rest) {
        throw new Error("stand-in");
    }

    public static ProtocolHandler createHandler(String scheme, String rest)
            throws ConnectionNotFoundException {
        throw new Error("stand-in");
    }

    public static boolean isValidHostPort(String text, boolean requirePort) {
        throw new Error("stand-in");
    }

    /** Never a member of Connector: what a missing member gives. */
    public static void neverThere() {
        throw new Error("stand-in");
    }
}
