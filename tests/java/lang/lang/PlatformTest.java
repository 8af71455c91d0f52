package lang;

import com.vorx.midp.DeviceProperties;
import com.vorx.midp.MIDletMap;
import harness.Check;
import harness.Test;

/**
 * Results this platform defines differently from desktop Java runtimes: exception
 * messages, the Latin-1 character rules, the built-in properties and thread texts. It runs
 * on brevanic only.
 */
public class PlatformTest implements Test {
    public void run() {
        Check.equal("\"abc\".indexOf(\"\", 3)", -1, "abc".indexOf("", 3));
        Check.equal("\"abc\".indexOf(\"\", 9)", -1, "abc".indexOf("", 9));
        Check.equal("\"\".indexOf(\"\", 0)", 0, "".indexOf("", 0));
        Check.equal("\"\".indexOf(\"\", 1)", -1, "".indexOf("", 1));
        Check.equal("toUpperCase", "GR\u00d6\u00dfE \u00ff", "Gr\u00f6\u00dfe \u00ff".toUpperCase());
        Check.equal("toUpperCase(U+00FF)", 0xff, Character.toUpperCase('\u00ff'));
        Check.equal("toUpperCase(U+00DF)", 0xdf, Character.toUpperCase('\u00df'));
        Check.equal("toLowerCase(U+0100)", 0x100, Character.toLowerCase('\u0100'));
        Check.that(!Character.isUpperCase('\u0100'), "isUpperCase(U+0100)");
        Check.that(!Character.isLowerCase('\u0101'), "isLowerCase(U+0101)");
        Check.equal("digit(U+0660, 10)", -1, Character.digit('\u0660', 10));
        Check.that(!"\u0100".equalsIgnoreCase("\u0101"), "equalsIgnoreCase beyond Latin-1");

        Check.equal("getChars into a short array", "java.lang.ArrayIndexOutOfBoundsException",
                new Failure() {
                    void run() {
                        "abc".getChars(0, 3, new char[2], 0);
                    }
                }.thrown());
        try {
            "abc".charAt(3);
        } catch (StringIndexOutOfBoundsException e) {
            Check.equal("charAt message", null, e.getMessage());
        }
        Check.equal("parseInt(+5)", "java.lang.NumberFormatException: +5", parseFailure("+5"));
        Check.equal("parseInt(abc)", "java.lang.NumberFormatException: abc", parseFailure("abc"));
        Check.equal("parseInt(null)", "java.lang.NumberFormatException", parseFailure(null));
        try {
            Byte.parseByte("128");
        } catch (NumberFormatException e) {
            Check.equal("parseByte(128) message", null, e.getMessage());
        }
        floatingPoint();
        slowTraceText();
        Check.equal("array index message", "Array index out of range: 5",
                new ArrayIndexOutOfBoundsException(5).getMessage());
        Check.equal("string index message", "String index out of range: -1",
                new StringIndexOutOfBoundsException(-1).getMessage());

        String[] keys = {"microedition.platform", "microedition.encoding",
            "microedition.configuration", "microedition.profiles", "microedition.locale",
            "file.separator", "microedition.smartcardslots", "File.basedir",
            "Ams.local-install-dir", "Ams.pending-install-dir", "com.vorx.midp.MIDPToolkit",
            "wireless.messaging.version", "supports.mixing", "com.vorx.imagebufferlimit",
            "imei"};
        // The start-up sets the base directory and the two install folders below File.rootdir
        // ("/Windows/"); its records hide the built-in table's entries. The native defaults answer last, for
        // the keys the built-in table lacks.
        String[] values = {"Vorx-Dremlin", "ISO-8859-1", "CLDC-1.1", "MIDP-2.0", "en-GB", "/",
            "0C", "/Windows/appdb/", "/Windows/LocalInstall/", "/Windows/PendingInstall/",
            "com.vorx.midp.DevSimMidpToolkit", "1.1", "true", "2M", null};
        for (int i = 0; i < keys.length; i++) {
            Check.equal(keys[i], values[i], System.getProperty(keys[i]));
        }
        // The start-up's record of the build identifier, as "-version" prints it.
        Check.that(isBuildIdentifier(System.getProperty("vm.buildID")),
                "vm.buildID is eight hexadecimal digits: " + System.getProperty("vm.buildID"));

        StreamTest.Sink sink = new StreamTest.Sink();
        java.io.PrintStream out = new java.io.PrintStream(sink);
        out.print("\u00e9\u20ac");
        Check.equal("printed in ISO-8859-1", "\u00e9?", sink.bytes.toString());
        java.io.OutputStreamWriter writer = new java.io.OutputStreamWriter(sink);
        try {
            writer.close();
            writer.write('x');
            Check.fail("write after close succeeded");
        } catch (java.io.IOException e) {
            Check.equal("write after close", "Closed.", e.getMessage());
        }

        Thread t = new Thread("worker");
        t.setPriority(7);
        Check.equal("thread text", "Thread[worker,7,]", t.toString());

        midletLimits();
    }

    /**
     * An untrusted MIDlet's thread may not end the VM. With the application manager's
     * property hook installed the device is asked for "imei" names, and it offers no identity.
     */
    static void midletLimits() {
        MIDletMap.setCurrent(new MIDletMap(false));
        try {
            Check.equal("System.exit of an untrusted MIDlet", "java.lang.SecurityException",
                    new Failure() {
                        void run() {
                            System.exit(0);
                        }
                    }.thrown());
            Check.equal("Runtime.exit of an untrusted MIDlet", "java.lang.SecurityException",
                    new Failure() {
                        void run() {
                            Runtime.getRuntime().exit(0);
                        }
                    }.thrown());
        } finally {
            MIDletMap.setCurrent(null);
        }

        Object hook = new Object();
        Check.equal("no hook before", null, DeviceProperties.swapHook(hook));
        try {
            String[] keys = {"imei", "IMEI", "device.Imei", ".imei", "imei.x"};
            for (int i = 0; i < keys.length; i++) {
                Check.equal(keys[i] + " with the hook", null, System.getProperty(keys[i]));
            }
            Check.equal("a built-in key with the hook", "true",
                    System.getProperty("supports.mixing"));
        } finally {
            Check.equal("the hook swapped back", hook, DeviceProperties.swapHook(null));
        }
    }

    /** Decimal texts by the shortest-closest rule and the strict grammar of parsing. */
    static void floatingPoint() {
        Check.equal("Double.toString(1e23)", "1.0E23", Double.toString(1e23));
        Check.equal("Double.toString(2 * MIN_VALUE)", "9.9E-324",
                Double.toString(2 * Double.MIN_VALUE));
        Check.equal("Float.toString of the smallest normal", "1.1754944E-38",
                Float.toString(Float.intBitsToFloat(0x00800000)));
        Check.equal("Float.toString(2.0E-44)", "2.0E-44", Float.toString(2.0E-44f));
        String[] rejected = {"+1", "NaN", "Infinity", "-Infinity", "0x1p4"};
        for (int i = 0; i < rejected.length; i++) {
            try {
                Double.parseDouble(rejected[i]);
                Check.fail("parseDouble(" + rejected[i] + ") parsed");
            } catch (NumberFormatException e) {
                Check.equal("parseDouble(" + rejected[i] + ") message", null, e.getMessage());
            }
        }
        Check.sameBits("parseFloat rounds once", 0x3f800001,
                Float.floatToIntBits(Float.parseFloat("1.000000059604644775390625000001")));
    }

    static boolean isBuildIdentifier(String s) {
        if (s == null || s.length() != 8) {
            return false;
        }
        for (int i = 0; i < 8; i++) {
            if ("0123456789abcdef".indexOf(s.charAt(i)) < 0) {
                return false;
            }
        }
        return true;
    }

    static String parseFailure(String s) {
        try {
            return "parsed " + Integer.parseInt(s);
        } catch (NumberFormatException e) {
            return e.toString();
        }
    }

    /**
     * An exception's text is its own code, which may take as long as it likes: a thread
     * printing its trace holds nobody else's writes to standard error meanwhile.
     */
    static void slowTraceText() {
        final Object gate = new Object();
        final boolean[] state = new boolean[3];
        final RuntimeException slow = new RuntimeException() {
            public String toString() {
                synchronized (gate) {
                    state[0] = true;
                    gate.notifyAll();
                    while (!state[1]) {
                        try {
                            gate.wait();
                        } catch (InterruptedException e) {
                            return "interrupted";
                        }
                    }
                }
                return "slow text";
            }
        };
        Thread printer = new Thread() {
            public void run() {
                slow.printStackTrace();
            }
        };
        Thread writer = new Thread() {
            public void run() {
                System.err.print("");
                synchronized (gate) {
                    state[2] = true;
                    gate.notifyAll();
                }
            }
        };
        java.io.PrintStream saved = System.err;
        System.err = new java.io.PrintStream(new java.io.ByteArrayOutputStream());
        printer.start();
        try {
            synchronized (gate) {
                while (!state[0]) {
                    gate.wait();
                }
            }
            writer.start();
            // Bounded only so that the fault fails the check instead of hanging the test.
            long end = System.currentTimeMillis() + 60000;
            synchronized (gate) {
                long left;
                while (!state[2] && (left = end - System.currentTimeMillis()) > 0) {
                    gate.wait(left);
                }
            }
            Check.that(state[2], "standard error writable while a trace's text runs");
        } catch (InterruptedException e) {
            Check.fail("interrupted");
        } finally {
            synchronized (gate) {
                state[1] = true;
                gate.notifyAll();
            }
        }
        try {
            printer.join();
            writer.join();
        } catch (InterruptedException e) {
            Check.fail("interrupted");
        } finally {
            System.err = saved;
        }
    }
}
