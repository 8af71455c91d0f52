package harness;

/**
 * A test class of the harness: created through its public constructor without arguments,
 * then run once. It reports what it finds through {@link Check}; a throwable that escapes
 * {@link #run} fails it as well.
 */
public interface Test {
    void run() throws Throwable;
}
