package arithmetic;

import harness.Check;
import harness.Test;

/** float operations, comparisons and conversions over the host's table of edge values and
 * random bit patterns. */
public class FloatOperations implements Test {
    private static final String[] NAMES = {"+", "-", "*", "/", "%"};

    public void run() {
        float[] a = FloatVectors.A;
        float[] b = FloatVectors.B;
        float[][] expected = {FloatVectors.ADD, FloatVectors.SUB, FloatVectors.MUL,
            FloatVectors.DIV, FloatVectors.REM};
        float[] actual = new float[NAMES.length];
        for (int i = 0; i < a.length; i++) {
            float x = a[i];
            float y = b[i];
            actual[0] = x + y;
            actual[1] = x - y;
            actual[2] = x * y;
            actual[3] = x / y;
            actual[4] = x % y;
            for (int k = 0; k < NAMES.length; k++) {
                if (!Same.floats(expected[k][i], actual[k])) {
                    Check.fail(x + " " + NAMES[k] + " " + y + ": expected " + expected[k][i]
                            + ", got " + actual[k]);
                }
            }
            int cmpl = x > y ? 1 : x == y ? 0 : -1;
            if (cmpl != FloatVectors.CMPL[i]) {
                Check.fail(x + " cmpl " + y + ": expected " + FloatVectors.CMPL[i] + ", got "
                        + cmpl);
            }
            if ((int) x != FloatVectors.TO_INT[i]) {
                Check.fail("(int) " + x + ": expected " + FloatVectors.TO_INT[i] + ", got "
                        + (int) x);
            }
            if ((long) x != FloatVectors.TO_LONG[i]) {
                Check.fail("(long) " + x + ": expected " + FloatVectors.TO_LONG[i] + ", got "
                        + (long) x);
            }
            if (!Same.doubles(FloatVectors.TO_DOUBLE[i], x)) {
                Check.fail("(double) " + x + ": expected " + FloatVectors.TO_DOUBLE[i]
                        + ", got " + (double) x);
            }
        }
    }
}
