package midp;

import java.io.ByteArrayOutputStream;
import java.io.PrintStream;

/**
 * Captures the standard streams while a test runs the runtime's own reports (exceptions of
 * callbacks, event handlers and timer tasks, with their stack traces), which are not the
 * harness's report; the test reads what was written, failure lines pass through.
 */
public final class Console {
    private static PrintStream out;
    private static PrintStream err;
    private static ByteArrayOutputStream captured;

    private Console() {
    }

    public static void capture() {
        out = System.out;
        err = System.err;
        captured = new ByteArrayOutputStream();
        PrintStream stream = new PrintStream(captured);
        System.out = stream;
        System.err = stream;
    }

    /**
     * Puts the streams back and answers what was written meanwhile; the harness's failure
     * lines among it pass through.
     */
    public static String release() {
        System.out.flush();
        System.out = out;
        System.err = err;
        String text = new String(captured.toByteArray());
        int start = 0;
        while (start < text.length()) {
            int end = text.indexOf('\n', start);
            end = end < 0 ? text.length() : end;
            if (text.startsWith("FAIL ", start)) {
                out.println(text.substring(start, end));
            }
            start = end + 1;
        }
        return text;
    }
}
