package lang;

/** Runs one operation and names what it threw. */
abstract class Failure {
    abstract void run() throws Throwable;

    /** The class name of the throwable run() raises, or "none". */
    String thrown() {
        try {
            run();
            return "none";
        } catch (Throwable t) {
            return t.getClass().getName();
        }
    }
}
