package lang;

import harness.Check;
import harness.Test;

/** Math's magnitudes and comparisons on the values where signs and NaN matter. */
public class MathTest implements Test {
    public void run() {
        Check.equal("abs of the smallest int", -2147483648, Math.abs(-2147483648));
        Check.equal("abs int", 5, Math.abs(-5));
        Check.equal("abs of the smallest long", -9223372036854775808L,
                Math.abs(-9223372036854775808L));
        Check.equal("abs long", 5L, Math.abs(-5L));
        Check.equal("min int", -3, Math.min(-3, 2));
        Check.equal("max int", 2, Math.max(-3, 2));
        Check.equal("min long", -3L, Math.min(2L, -3L));
        Check.equal("max long", 2L, Math.max(2L, -3L));

        double nan = 0.0 / 0.0;
        double[] v = {0.0, -0.0, 1.5, -1.5, nan, 1.0 / 0.0, -1.0 / 0.0};
        int[] abs = {0, 0, 2, 2, 4, 5, 5};
        // The index into v of min(v[i], v[j]) and max(v[i], v[j]): NaN wins, -0.0 < 0.0.
        int[][] min = {
            {0, 1, 0, 3, 4, 0, 6}, {1, 1, 1, 3, 4, 1, 6}, {0, 1, 2, 3, 4, 2, 6},
            {3, 3, 3, 3, 4, 3, 6}, {4, 4, 4, 4, 4, 4, 4}, {0, 1, 2, 3, 4, 5, 6},
            {6, 6, 6, 6, 4, 6, 6},
        };
        int[][] max = {
            {0, 0, 2, 0, 4, 5, 0}, {0, 1, 2, 1, 4, 5, 1}, {2, 2, 2, 2, 4, 5, 2},
            {0, 1, 2, 3, 4, 5, 3}, {4, 4, 4, 4, 4, 4, 4}, {5, 5, 5, 5, 4, 5, 5},
            {0, 1, 2, 3, 4, 5, 6},
        };
        for (int i = 0; i < v.length; i++) {
            Check.sameBits("abs(double " + i + ")", Double.doubleToLongBits(v[abs[i]]),
                    Double.doubleToLongBits(Math.abs(v[i])));
            Check.sameBits("abs(float " + i + ")", Float.floatToIntBits((float) v[abs[i]]),
                    Float.floatToIntBits(Math.abs((float) v[i])));
            for (int j = 0; j < v.length; j++) {
                String what = "(" + i + ", " + j + ")";
                Check.sameBits("min double " + what, Double.doubleToLongBits(v[min[i][j]]),
                        Double.doubleToLongBits(Math.min(v[i], v[j])));
                Check.sameBits("max double " + what, Double.doubleToLongBits(v[max[i][j]]),
                        Double.doubleToLongBits(Math.max(v[i], v[j])));
                Check.sameBits("min float " + what, Float.floatToIntBits((float) v[min[i][j]]),
                        Float.floatToIntBits(Math.min((float) v[i], (float) v[j])));
                Check.sameBits("max float " + what, Float.floatToIntBits((float) v[max[i][j]]),
                        Float.floatToIntBits(Math.max((float) v[i], (float) v[j])));
            }
        }
    }
}
