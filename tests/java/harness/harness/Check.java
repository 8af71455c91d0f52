package harness;

/**
 * The checks a running test makes. Each failed check prints one line, "FAIL", the test's
 * class name and what went wrong; after {@link #MAX_LINES} lines a test's further failures
 * are only counted. Floating-point results are compared by their bit patterns
 * (Float.floatToIntBits, Double.doubleToLongBits) with {@link #sameBits}, so NaN forms and
 * signed zeros count.
 */
public final class Check {
    /** Failure lines printed per test at most. */
    public static final int MAX_LINES = 20;

    private static String test = "";
    private static int failures;

    private Check() {
    }

    /** Starts the count of a new test. */
    static void begin(String name) {
        test = name;
        failures = 0;
    }

    /** Returns the number of failures since {@link #begin}. */
    static int failures() {
        return failures;
    }

    public static void fail(String what) {
        failures++;
        if (failures <= MAX_LINES) {
            System.out.println("FAIL " + test + ": " + what);
        }
    }

    public static void that(boolean condition, String what) {
        if (!condition) {
            fail(what);
        }
    }

    public static void equal(String what, int expected, int actual) {
        if (expected != actual) {
            fail(what + ": expected " + expected + ", got " + actual);
        }
    }

    public static void equal(String what, long expected, long actual) {
        if (expected != actual) {
            fail(what + ": expected " + expected + ", got " + actual);
        }
    }

    public static void equal(String what, Object expected, Object actual) {
        if (expected == null ? actual != null : !expected.equals(actual)) {
            fail(what + ": expected " + expected + ", got " + actual);
        }
    }

    /** Compares the bit patterns of two float results, as floatToIntBits gives them. */
    public static void sameBits(String what, int expected, int actual) {
        if (expected != actual) {
            fail(what + ": expected bits " + hex(expected, 8) + ", got " + hex(actual, 8));
        }
    }

    /** Compares the bit patterns of two double results, as doubleToLongBits gives them. */
    public static void sameBits(String what, long expected, long actual) {
        if (expected != actual) {
            fail(what + ": expected bits " + hex(expected, 16) + ", got " + hex(actual, 16));
        }
    }

    /** The value as "0x" and the given number of hexadecimal digits, most significant first. */
    public static String hex(long value, int digits) {
        char[] text = new char[digits + 2];
        text[0] = '0';
        text[1] = 'x';
        for (int i = digits + 1; i >= 2; i--) {
            text[i] = "0123456789abcdef".charAt((int) value & 15);
            value >>>= 4;
        }
        return new String(text);
    }
}
