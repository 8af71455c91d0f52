package tls;

import harness.Test;
import java.io.ByteArrayOutputStream;
import java.io.PrintStream;

/**
 * A test whose checks run with the standard output captured: the cryptographic library's
 * exceptions each print a line there, which is not the harness's report. Failure lines
 * pass through.
 */
abstract class QuietTest implements Test {
    abstract void check() throws Exception;

    public final void run() throws Exception {
        PrintStream out = System.out;
        ByteArrayOutputStream captured = new ByteArrayOutputStream();
        System.out = new PrintStream(captured);
        try {
            check();
        } finally {
            System.out.flush();
            System.out = out;
            String text = new String(captured.toByteArray());
            int start = 0;
            while (start < text.length()) {
                int end = text.indexOf('\n', start);
                end = end < 0 ? text.length() : end;
                String line = text.substring(start, end);
                if (line.startsWith("FAIL ")) {
                    out.println(line);
                }
                start = end + 1;
            }
        }
    }
}
