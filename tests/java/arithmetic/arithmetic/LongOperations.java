package arithmetic;

import harness.Check;
import harness.Test;

/** long operations over the host's table of edge and random operand pairs. */
public class LongOperations implements Test {
    private static final String[] NAMES = {"+", "-", "*", "/", "%", "<<", ">>", ">>>", "&", "|",
        "^"};

    public void run() {
        long[] a = LongVectors.A;
        long[] b = LongVectors.B;
        long[][] expected = {LongVectors.ADD, LongVectors.SUB, LongVectors.MUL, LongVectors.DIV,
            LongVectors.REM, LongVectors.SHL, LongVectors.SHR, LongVectors.USHR, LongVectors.AND,
            LongVectors.OR, LongVectors.XOR};
        for (int i = 0; i < a.length; i++) {
            long x = a[i];
            long y = b[i];
            long[] actual = new long[NAMES.length];
            actual[0] = x + y;
            actual[1] = x - y;
            actual[2] = x * y;
            if (y != 0) {
                actual[3] = x / y;
                actual[4] = x % y;
            } else {
                actual[3] = traps(x, y, true);
                actual[4] = traps(x, y, false);
            }
            actual[5] = x << (int) y;
            actual[6] = x >> (int) y;
            actual[7] = x >>> (int) y;
            actual[8] = x & y;
            actual[9] = x | y;
            actual[10] = x ^ y;
            for (int k = 0; k < NAMES.length; k++) {
                if (actual[k] != expected[k][i]) {
                    Check.fail(x + " " + NAMES[k] + " " + y + ": expected " + expected[k][i]
                            + ", got " + actual[k]);
                }
            }
            int cmp = x < y ? -1 : x == y ? 0 : 1;
            if (cmp != LongVectors.CMP[i]) {
                Check.fail(x + " cmp " + y + ": expected " + LongVectors.CMP[i] + ", got " + cmp);
            }
            if ((int) x != LongVectors.TO_INT[i]) {
                Check.fail("(int) " + x + ": expected " + LongVectors.TO_INT[i] + ", got "
                        + (int) x);
            }
        }
    }

    /** Divides by zero: 0 when ArithmeticException is thrown, as the table expects. */
    private static long traps(long x, long zero, boolean divide) {
        try {
            long r = divide ? x / zero : x % zero;
            Check.fail(x + (divide ? " / " : " % ") + "0 gave " + r);
        } catch (ArithmeticException e) {
            // expected
        }
        return 0;
    }
}
