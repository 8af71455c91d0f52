package lang;

import harness.Check;
import harness.Test;

/**
 * Math's magnitudes and comparisons on the values where signs and NaN matter, floor, ceil
 * and sqrt on their edges, and the trigonometric functions on exact cases and identities.
 */
public class MathTest implements Test {
    public void run() {
        selectors();
        roundingAndRoots();
        trigonometry();
    }

    static void selectors() {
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

    static void roundingAndRoots() {
        double nan = 0.0 / 0.0;
        double[] x = {-0.5, 0.5, -0.0, 0.0, 2.0, 2.7, -2.7, -1.0e-300, 1.0e16 + 2, -1.0e16 - 2,
            4503599627370495.5, -4503599627370495.5, 1.0e300, 1.0 / 0.0, -1.0 / 0.0, nan,
            9.2233720368547758e18, -9.3e18};
        double[] floors = {-1.0, 0.0, -0.0, 0.0, 2.0, 2.0, -3.0, -1.0, 1.0e16 + 2, -1.0e16 - 2,
            4503599627370495.0, -4503599627370496.0, 1.0e300, 1.0 / 0.0, -1.0 / 0.0, nan,
            9.2233720368547758e18, -9.3e18};
        double[] ceils = {-0.0, 1.0, -0.0, 0.0, 2.0, 3.0, -2.0, -0.0, 1.0e16 + 2, -1.0e16 - 2,
            4503599627370496.0, -4503599627370495.0, 1.0e300, 1.0 / 0.0, -1.0 / 0.0, nan,
            9.2233720368547758e18, -9.3e18};
        for (int i = 0; i < x.length; i++) {
            Check.sameBits("floor(" + x[i] + ")", Double.doubleToLongBits(floors[i]),
                    Double.doubleToLongBits(Math.floor(x[i])));
            Check.sameBits("ceil(" + x[i] + ")", Double.doubleToLongBits(ceils[i]),
                    Double.doubleToLongBits(Math.ceil(x[i])));
        }
        double[] roots = {4.0, 2.0, 2.0, 1.4142135623730951, -0.0, -0.0, 0.0, 0.0,
            1.0 / 0.0, 1.0 / 0.0, 1e300, 1e150,
            0.01, 0.1, 2.0000000000000004, 1.4142135623730951, 3.0, 1.7320508075688772, -1.0, nan, -1.0 / 0.0, nan, nan,
            nan};
        for (int i = 0; i < roots.length; i += 2) {
            Check.sameBits("sqrt(" + roots[i] + ")", Double.doubleToLongBits(roots[i + 1]),
                    Double.doubleToLongBits(Math.sqrt(roots[i])));
        }
        Check.sameBits("sqrt of the smallest subnormal", 0x1e60000000000000L,
                Double.doubleToLongBits(Math.sqrt(Double.MIN_VALUE)));
        long seed = 0x5eedL;
        for (int i = 0; i < 200; i++) {
            seed = NumberTest.next(seed);
            double root = (double) ((seed >>> 38) | 1);
            double square = root * root;
            Check.sameBits("sqrt of the square of " + root, Double.doubleToLongBits(root),
                    Double.doubleToLongBits(Math.sqrt(square)));
        }
    }

    static void trigonometry() {
        double nan = 0.0 / 0.0;
        Check.sameBits("sin(1e-9)", Double.doubleToLongBits(1e-9),
                Double.doubleToLongBits(Math.sin(1e-9)));
        Check.sameBits("tan(1e-9)", Double.doubleToLongBits(1e-9),
                Double.doubleToLongBits(Math.tan(1e-9)));
        Check.sameBits("cos(1e-9)", Double.doubleToLongBits(1.0),
                Double.doubleToLongBits(Math.cos(1e-9)));
        Check.sameBits("sin(-0.0)", Double.doubleToLongBits(-0.0),
                Double.doubleToLongBits(Math.sin(-0.0)));
        Check.sameBits("cos(-0.0)", Double.doubleToLongBits(1.0),
                Double.doubleToLongBits(Math.cos(-0.0)));
        double[] special = {1.0 / 0.0, -1.0 / 0.0, nan};
        for (int i = 0; i < special.length; i++) {
            Check.that(Double.isNaN(Math.sin(special[i])) && Double.isNaN(Math.cos(special[i]))
                    && Double.isNaN(Math.tan(special[i])), "trigonometry of " + special[i]);
        }
        double[] x = {1.0, -1.0, 0.5, 1e22, 3.141592653589793, 1.5707963267948966};
        double[] sines = {0.8414709848078965, -0.8414709848078965, 0.479425538604203,
            -0.8522008497671888, 1.2246467991473532E-16, 1.0};
        double[] cosines = {0.5403023058681398, 0.5403023058681398, 0.8775825618903728,
            0.523214785395139, -1.0, 6.123233995736766E-17};
        for (int i = 0; i < x.length; i++) {
            Check.sameBits("sin(" + x[i] + ")", Double.doubleToLongBits(sines[i]),
                    Double.doubleToLongBits(Math.sin(x[i])));
            Check.sameBits("cos(" + x[i] + ")", Double.doubleToLongBits(cosines[i]),
                    Double.doubleToLongBits(Math.cos(x[i])));
        }
        // Identities over every range of the argument reduction: the quadrant and the sign
        // of each result, and accuracy to a few units in the last place.
        long seed = 0x7819L;
        for (int i = 0; i < 300; i++) {
            seed = NumberTest.next(seed);
            long exponent = i % 3 == 0 ? 1000 + (seed >>> 59) : i % 3 == 1 ? 1022 + (seed >>> 60)
                    : 1023 + (seed >>> 54) % 1000;
            double a = Double.longBitsToDouble((seed & 0x800fffffffffffffL) | (exponent << 52));
            double s = Math.sin(a);
            double c = Math.cos(a);
            double t = Math.tan(a);
            Check.that(Math.abs(s * s + c * c - 1.0) <= 1e-15, "sin^2 + cos^2 of " + a);
            Check.that(Math.abs(t - s / c) <= 1e-15 * Math.abs(t), "tan = sin / cos at " + a);
            Check.sameBits("sin is odd at " + a, Double.doubleToLongBits(-s),
                    Double.doubleToLongBits(Math.sin(-a)));
            Check.sameBits("cos is even at " + a, Double.doubleToLongBits(c),
                    Double.doubleToLongBits(Math.cos(-a)));
        }
    }
}
