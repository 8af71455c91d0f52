package arithmetic;

import harness.Check;
import harness.Test;

/** int operations over the host's table of edge and random operand pairs. */
public class IntOperations implements Test {
    private static final String[] NAMES = {"+", "-", "*", "/", "%", "<<", ">>", ">>>", "cmp"};

    public void run() {
        int[] a = IntVectors.A;
        int[] b = IntVectors.B;
        int[][] expected = {IntVectors.ADD, IntVectors.SUB, IntVectors.MUL, IntVectors.DIV,
            IntVectors.REM, IntVectors.SHL, IntVectors.SHR, IntVectors.USHR, IntVectors.CMP};
        for (int i = 0; i < a.length; i++) {
            int x = a[i];
            int y = b[i];
            int[] actual = new int[NAMES.length];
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
            actual[5] = x << y;
            actual[6] = x >> y;
            actual[7] = x >>> y;
            actual[8] = x < y ? -1 : x == y ? 0 : 1;
            for (int k = 0; k < NAMES.length; k++) {
                if (actual[k] != expected[k][i]) {
                    Check.fail(x + " " + NAMES[k] + " " + y + ": expected " + expected[k][i]
                            + ", got " + actual[k]);
                }
            }
        }
    }

    /** Divides by zero: 0 when ArithmeticException is thrown, as the table expects. */
    private static int traps(int x, int zero, boolean divide) {
        try {
            int r = divide ? x / zero : x % zero;
            Check.fail(x + (divide ? " / " : " % ") + "0 gave " + r);
        } catch (ArithmeticException e) {
            // expected
        }
        return 0;
    }
}
