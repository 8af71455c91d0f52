package language;

import harness.Check;
import harness.Test;

/**
 * float and double arithmetic as the language defines it, checked through comparisons and
 * conversions only (no library): conversions at the edges, NaN comparisons, signed zeros,
 * remainders, rounding of the narrowing conversions.
 */
public class FloatArithmetic implements Test {
    private static final int MAX_INT = 0x7fffffff;
    private static final int MIN_INT = 0x80000000;
    private static final long MAX_LONG = 0x7fffffffffffffffL;
    private static final long MIN_LONG = 0x8000000000000000L;

    public void run() {
        float zero = 0.0f;
        double dzero = 0.0;
        float nan = zero / zero;
        double dnan = dzero / dzero;
        float inf = 1.0f / zero;
        double dinf = 1.0 / dzero;

        // float and double to int and long: NaN to 0, out of range to the nearest end,
        // otherwise truncation towards zero
        float[] fs = {nan, inf, -inf, 3.99f, -3.99f, 2147483648.0f, -2147483904.0f, 1e20f,
            -0.5f};
        int[] fsInt = {0, MAX_INT, MIN_INT, 3, -3, MAX_INT,
            MIN_INT, MAX_INT, 0};
        long[] fsLong = {0L, MAX_LONG, MIN_LONG, 3L, -3L, 2147483648L, -2147483904L,
            MAX_LONG, 0L};
        for (int i = 0; i < fs.length; i++) {
            Check.equal("(int) float #" + i, fsInt[i], (int) fs[i]);
            Check.equal("(long) float #" + i, fsLong[i], (long) fs[i]);
        }
        double[] ds = {dnan, dinf, -dinf, 1e10, -1e10, 9.223372036854775807e18, -1e300,
            4294967295.9, -2147483648.9};
        int[] dsInt = {0, MAX_INT, MIN_INT, MAX_INT,
            MIN_INT, MAX_INT, MIN_INT, MAX_INT,
            MIN_INT};
        long[] dsLong = {0L, MAX_LONG, MIN_LONG, 10000000000L, -10000000000L,
            MAX_LONG, MIN_LONG, 4294967295L, -2147483648L};
        for (int i = 0; i < ds.length; i++) {
            Check.equal("(int) double #" + i, dsInt[i], (int) ds[i]);
            Check.equal("(long) double #" + i, dsLong[i], (long) ds[i]);
        }

        // every comparison with NaN is false, except !=
        Check.that(!(nan < zero) && !(nan > zero) && !(nan <= nan) && !(nan == nan)
                && nan != nan, "float NaN comparisons");
        Check.that(!(dnan < dzero) && !(dnan > dzero) && !(dnan >= dnan) && !(dnan == dnan)
                && dnan != dnan, "double NaN comparisons");
        Check.that(-inf < -3.4028235e38f && dinf > 1.7976931348623157e308, "infinities order");
        Check.that(inf - inf != inf - inf && dinf * dzero != dinf * dzero, "NaN results");

        // signed zeros compare equal but divide apart
        float negZero = -zero;
        Check.that(negZero == zero, "-0.0f == 0.0f");
        Check.that(1.0f / negZero == -inf, "1 / -0.0f");
        Check.that(1.0 / (dzero * -1.0) == -dinf, "1 / -0.0");
        Check.that(1.0f / (zero - zero) == inf, "0 - 0 is +0");

        // remainders keep the dividend's sign and are exact
        float five = 5.5f;
        double dfive = 5.5;
        Check.that(five % 2.0f == 1.5f && -five % 2.0f == -1.5f && five % -2.0f == 1.5f,
                "float %");
        Check.that(dfive % 2.0 == 1.5 && -dfive % 2.0 == -1.5, "double %");
        Check.that(five % zero != five % zero && dinf % 2.0 != dinf % 2.0, "% to NaN");
        Check.that(five % inf == five && 1.0 / (-dzero % 1.0) == -dinf, "% by infinity, of -0");

        // rounding to nearest even when narrowing
        int big = 16777217;
        Check.that((float) big == 16777216.0f, "(float) 2^24 + 1");
        Check.that((float) (big + 2) == 16777220.0f, "(float) 2^24 + 3");
        long bigLong = 9007199254740993L;
        Check.that((double) bigLong == 9007199254740992.0, "(double) 2^53 + 1");
        double third = 1.0 / 3.0;
        Check.that((float) third == 0.33333334f, "(float) 1/3");
        double tiny = 1e-50;
        Check.that((float) tiny == zero && (float) -tiny == negZero
                && 1.0f / (float) -tiny == -inf, "(float) underflow keeps the sign");
        double huge = 1e40;
        Check.that((float) huge == inf, "(float) overflow");

        // arithmetic
        float a = 0.1f;
        double b = 0.1;
        Check.that(b + b + b != 0.3 && b * 3 == 0.30000000000000004, "double sums");
        Check.that(a * 10.0f == 1.0f && (double) a != b, "float widening is exact");
        float fmin = 1.4e-45f;
        double dmin = 4.9e-324;
        float fmax = 3.4028235e38f;
        double dmax = 1.7976931348623157e308;
        Check.that(fmin / 2.0f == zero && dmin / 2 == dzero && fmin * 0.75f == fmin,
                "underflow from the smallest denormals");
        Check.that(fmax * 2.0f == inf && -dmax * 2 == -dinf && fmax + 1.0f == fmax,
                "overflow to infinity");
    }
}
