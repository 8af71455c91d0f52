package mediatest;

/** Checks that print a FAIL line for every difference; the driver fails on any. */
final class Check {
    static int failures;

    static void equal(String what, Object expected, Object actual) {
        boolean same = expected == null ? actual == null : expected.equals(actual);
        if (!same) {
            failures++;
            System.out.println("FAIL " + what + ": expected <" + expected + "> got <" + actual + ">");
        }
    }

    static void equal(String what, long expected, long actual) {
        equal(what, new Long(expected), new Long(actual));
    }

    static void isTrue(String what, boolean condition) {
        if (!condition) {
            failures++;
            System.out.println("FAIL " + what);
        }
    }

    /** Runs the action and checks that it throws an exception of the class with the message. */
    static void throwsWith(String what, String className, String message, Action action) {
        try {
            action.run();
            failures++;
            System.out.println("FAIL " + what + ": nothing thrown");
        } catch (Throwable t) {
            equal(what + " class", className, t.getClass().getName());
            if (message != null) {
                equal(what + " message", message, t.getMessage());
            }
        }
    }

    interface Action {
        void run() throws Exception;
    }
}
