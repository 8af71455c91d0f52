package arithmetic;

import harness.Check;
import harness.Test;

/** double operations, comparisons and conversions (also from int and long) over the host's
 * table of edge values and random bit patterns. */
public class DoubleOperations implements Test {
    private static final String[] NAMES = {"+", "-", "*", "/", "%"};

    public void run() {
        double[] a = DoubleVectors.A;
        double[] b = DoubleVectors.B;
        double[][] expected = {DoubleVectors.ADD, DoubleVectors.SUB, DoubleVectors.MUL,
            DoubleVectors.DIV, DoubleVectors.REM};
        double[] actual = new double[NAMES.length];
        for (int i = 0; i < a.length; i++) {
            double x = a[i];
            double y = b[i];
            actual[0] = x + y;
            actual[1] = x - y;
            actual[2] = x * y;
            actual[3] = x / y;
            actual[4] = x % y;
            for (int k = 0; k < NAMES.length; k++) {
                if (!Same.doubles(expected[k][i], actual[k])) {
                    Check.fail(x + " " + NAMES[k] + " " + y + ": expected " + expected[k][i]
                            + ", got " + actual[k]);
                }
            }
            int cmpg = x < y ? -1 : x == y ? 0 : 1;
            if (cmpg != DoubleVectors.CMPG[i]) {
                Check.fail(x + " cmpg " + y + ": expected " + DoubleVectors.CMPG[i] + ", got "
                        + cmpg);
            }
            conversions(i, x);
        }
    }

    private static void conversions(int i, double x) {
        if ((int) x != DoubleConversions.TO_INT[i]) {
            Check.fail("(int) " + x + ": expected " + DoubleConversions.TO_INT[i] + ", got "
                    + (int) x);
        }
        if ((long) x != DoubleConversions.TO_LONG[i]) {
            Check.fail("(long) " + x + ": expected " + DoubleConversions.TO_LONG[i] + ", got "
                    + (long) x);
        }
        if (!Same.floats(DoubleConversions.TO_FLOAT[i], (float) x)) {
            Check.fail("(float) " + x + ": expected " + DoubleConversions.TO_FLOAT[i] + ", got "
                    + (float) x);
        }
        // integers of every magnitude, from the table
        long bits = DoubleConversions.INTEGERS[i];
        int low = (int) bits;
        if (!Same.doubles(DoubleConversions.FROM_LONG[i], bits)
                || !Same.floats(DoubleConversions.FLOAT_FROM_LONG[i], bits)
                || !Same.doubles(DoubleConversions.FROM_INT[i], low)
                || !Same.floats(DoubleConversions.FLOAT_FROM_INT[i], low)) {
            Check.fail("conversions of " + bits + ": expected " + DoubleConversions.FROM_LONG[i]
                    + " " + DoubleConversions.FLOAT_FROM_LONG[i] + " "
                    + DoubleConversions.FROM_INT[i] + " " + DoubleConversions.FLOAT_FROM_INT[i]
                    + ", got " + (double) bits + " " + (float) bits + " " + (double) low + " "
                    + (float) low);
        }
    }
}
