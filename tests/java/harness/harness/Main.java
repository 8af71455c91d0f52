package harness;

/**
 * Runs the test classes named on the command line, in order, each in a fresh instance,
 * and ends with the line "N passed, N failed". A test fails when it reports a failed check,
 * when a throwable escapes it, or when its class cannot be found, created or is no
 * {@link Test}. The process exits with status 1 when any test failed, else with 0.
 *
 * With "-threads N" before the class names, N {@link Churn} threads allocate and check
 * structures of their own beside the tests, so that collections meet several threads'
 * stacks; damage they find fails the run with one more failed count ("FAIL churn").
 */
public final class Main {
    private Main() {
    }

    public static void main(String[] args) {
        int passed = 0;
        int failed = 0;
        int first = 0;
        Churn[] churn = new Churn[0];
        if (args.length >= 2 && args[0].equals("-threads")) {
            churn = Churn.startAll(Integer.parseInt(args[1]));
            first = 2;
        }
        for (int i = first; i < args.length; i++) {
            if (run(args[i])) {
                passed++;
            } else {
                failed++;
            }
        }
        int damaged = Churn.stopAll(churn);
        if (damaged != 0) {
            System.out.println("FAIL churn: " + damaged + " damaged structures");
            failed++;
        }
        System.out.println(passed + " passed, " + failed + " failed");
        // Threads the platform keeps for good once a test started them (the native event
        // dispatcher) would hold the run open.
        System.exit(failed != 0 ? 1 : 0);
    }

    private static boolean run(String name) {
        Check.begin(name);
        Test test;
        try {
            Object created = Class.forName(name).newInstance();
            if (!(created instanceof Test)) {
                Check.fail("not a harness.Test");
                return false;
            }
            test = (Test) created;
        } catch (ClassNotFoundException e) {
            Check.fail("no such class");
            return false;
        } catch (Throwable e) {
            Check.fail("cannot be created: " + e.getClass().getName());
            return false;
        }
        try {
            test.run();
        } catch (Throwable e) {
            Check.fail("threw " + e);
        }
        int failures = Check.failures();
        if (failures > Check.MAX_LINES) {
            System.out.println("FAIL " + name + ": " + (failures - Check.MAX_LINES)
                    + " more failures");
        }
        return failures == 0;
    }
}
