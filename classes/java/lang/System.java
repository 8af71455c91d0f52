package java.lang;

import java.io.PrintStream;

import com.vorx.midp.DeviceProperties;
import com.vorx.midp.MIDletMap;

/**
 * The system services. Its class initialiser runs first of all: out and err start over a
 * stream that discards every byte, until the console stream's initialiser replaces them.
 */
public final class System {
    public static PrintStream out;
    public static PrintStream err;

    private static PrintStream discarding;
    /** The built-in properties: 16 buckets of alternating keys and values. */
    private static String[][] builtinProperties;

    static {
        discarding = new PrintStream(new NullOutputStream());
        out = discarding;
        err = discarding;
        builtinProperties = buildPropertyTable(new String[] {
            "microedition.smartcardslots", "0C",
            "supports.mixing", "true",
            "microedition.configuration", "CLDC-1.1",
            "Ams.local-install-dir", "/LocalInstall/",
            "microedition.io.file.FileConnection.version", "1.0",
            "file.separator", "/",
            "supports.audio.capture", "false",
            "supports.recording", "false",
            "microedition.platform", "Vorx-Dremlin",
            "microedition.encoding", "ISO-8859-1",
            "microedition.m3g.version", "1.1",
            "supports.video.capture", "false",
            "File.basedir", "/Installed/",
            "com.vorx.midp.MIDPToolkit", "com.vorx.midp.DevSimMidpToolkit",
            "microedition.jtwi.version", "1.0",
            "microedition.media.version", "1.1",
            "microedition.pim.version", "1.0",
            "microedition.profiles", "MIDP-2.0",
            "microedition.locale", "en-GB",
            "wireless.messaging.version", "1.1",
            "Ams.pending-install-dir", "/PendingInstall/",
        });
    }

    private System() {
    }

    private static String[][] buildPropertyTable(String[] entries) {
        int[] sizes = new int[16];
        for (int i = 0; i < entries.length; i += 2) {
            sizes[entries[i].hashCode() & 15] += 2;
        }
        String[][] table = new String[16][];
        for (int b = 0; b < 16; b++) {
            table[b] = new String[sizes[b]];
            sizes[b] = 0;
        }
        for (int i = 0; i < entries.length; i += 2) {
            String[] bucket = table[entries[i].hashCode() & 15];
            int at = sizes[entries[i].hashCode() & 15];
            bucket[at] = entries[i];
            bucket[at + 1] = entries[i + 1];
            sizes[entries[i].hashCode() & 15] = at + 2;
        }
        return table;
    }

    /** Makes out and err one print stream over the console. */
    static void useConsole(PrintStream console) {
        out = console;
        err = console;
    }

    public static native long currentTimeMillis();

    public static native void arraycopy(Object src, int srcPosition, Object dst,
            int dstPosition, int length);

    public static native int identityHashCode(Object x);

    public static String getProperty(String key) {
        if (key.length() == 0) {
            throw new IllegalArgumentException();
        }
        if (key.startsWith("com.sun.midp.io.http.proxy.")
                && (key.endsWith(".login") || key.endsWith(".password"))) {
            return null;  // the proxy's credentials are for the HTTP classes alone
        }
        String value = nativeProperty(key);
        if (value == null) {
            value = getBuiltinProperty(key);
        }
        if (value == null) {
            value = nativeDefaultProperty(key);
        }
        if (value == null) {
            value = DeviceProperties.getImei(key);
        }
        return value;
    }

    private static String getBuiltinProperty(String key) {
        String[] bucket = builtinProperties[key.hashCode() & (builtinProperties.length - 1)];
        for (int i = 0; i < bucket.length; i += 2) {
            if (key.equals(bucket[i])) {
                return bucket[i + 1];
            }
        }
        return null;
    }

    /** A MIDlet that is not trusted may not end the VM: SecurityException. */
    public static void exit(int status) {
        MIDletMap task = MIDletMap.getCurrent();
        if (task != null && (task.trustflags & 1) == 0) {
            throw new SecurityException();
        }
        requestExit(status);
    }

    public static native void gc();

    /** The value set for key in the native property store, or null. */
    private static native String nativeProperty(String key);

    /**
     * The native store's default for key, or null. It is asked after the built-in table,
     * which answers for the keys both hold.
     */
    private static native String nativeDefaultProperty(String key);

    /** Ends the class side with the given status. */
    private static native void requestExit(int status);
}
