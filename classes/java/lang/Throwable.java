package java.lang;

import java.io.PrintStream;

/**
 * The root of everything that can be thrown. The allocator fills backtrace with the
 * return addresses from the throw point outwards when the object is made.
 */
public class Throwable {
    private transient Object backtrace;
    private String detailMessage;

    public Throwable() {
    }

    public Throwable(String message) {
        detailMessage = message;
    }

    public String getMessage() {
        return detailMessage;
    }

    public String toString() {
        String name = getClass().getName();
        return detailMessage == null ? name : name + ": " + detailMessage;
    }

    public void printStackTrace() {
        PrintStream err = System.err;
        if (err == null) {
            return;
        }
        // The text may be a suite's code, which must not run holding the stream's lock.
        String text = toString();
        synchronized (err) {
            err.println(text);
            for (int i = 0;; i++) {
                int address = stackTraceElement(i);
                if (address == 0) {
                    break;
                }
                String frame = describeFrame(address);
                err.print("\tat ");
                err.println(frame == null ? "unknown" : frame);
            }
        }
    }

    /** The i-th code address of the captured trace; 0 past its end. */
    private native int stackTraceElement(int i);

    /** "Class.method" for the method whose code holds address, or null when none does. */
    private static native String describeFrame(int address);
}
