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
            constantShifts(x);
            if (-x != x * minusOne) {
                Check.fail("-" + x + ": expected " + x * minusOne + ", got " + -x);
            }
            if ((int) x != LongVectors.TO_INT[i]) {
                Check.fail("(int) " + x + ": expected " + LongVectors.TO_INT[i] + ", got "
                        + (int) x);
            }
        }
    }

    /** A count the compiler cannot see, so its shift takes the checked general path. */
    private static int[] counts = {0, 1, 31, 32, 33, 63, 64, 65, -1};
    private static long minusOne = -1;

    /** Shifts by constant counts (compiled inline) against the same counts as variables. */
    private static void constantShifts(long x) {
        long[] constant = {
            x << 0, x << 1, x << 31, x << 32, x << 33, x << 63, x << 64, x << 65, x << -1,
            x >> 0, x >> 1, x >> 31, x >> 32, x >> 33, x >> 63, x >> 64, x >> 65, x >> -1,
            x >>> 0, x >>> 1, x >>> 31, x >>> 32, x >>> 33, x >>> 63, x >>> 64, x >>> 65, x >>> -1,
        };
        for (int k = 0; k < constant.length; k++) {
            int n = counts[k % counts.length];
            long variable = k < 9 ? x << n : k < 18 ? x >> n : x >>> n;
            if (constant[k] != variable) {
                Check.fail(x + " shift " + k / 9 + " by constant " + n + ": " + constant[k]
                        + " against " + variable);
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
