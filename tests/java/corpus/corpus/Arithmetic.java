package corpus;

/** Integer, long, float and double arithmetic, comparisons, conversions and constants. */
public class Arithmetic {
    static int ints(int a, int b) {
        int r = a + b - a * b;
        r += a / (b | 1) + a % (b | 1);
        r = -r ^ (a & b) | (a << 3) | (a >> 2) | (a >>> 5);
        r++;
        r += 1000;
        r -= 1;
        byte by = (byte) r;
        char ch = (char) r;
        short sh = (short) r;
        return r + by + ch + sh + 5 + (-1) + 100 + 30000 + 123456789;
    }

    static long longs(long a, long b, int s) {
        long r = a + b - a * b + a / (b | 1) + a % (b | 1);
        r = -r ^ (a & b) | (a << s) | (a >> s) | (a >>> s);
        r += 1L + 0L + 0x123456789L;
        return r > a ? r : (r < b ? (long) s : (long) (int) r);
    }

    static float floats(float a, float b) {
        float r = a + b - a * b / b % a;
        r = -r + 0.0f + 1.0f + 2.0f + 3.5f;
        return r > a ? r : (r < b ? (float) (int) a : (float) (long) b);
    }

    static double doubles(double a, double b, float f, long l) {
        double r = a + b - a * b / b % a;
        r = -r + 0.0 + 1.0 + 2.5;
        if (r >= a || r <= b) {
            r = (double) f + (double) l + (double) (int) r;
        }
        float back = (float) r;
        long asLong = (long) r;
        int asInt = (int) back;
        long fromFloat = (long) back;
        return r + back + asLong + asInt + fromFloat + (int) l + (float) l;
    }

    static boolean compares(int a, int b, Object x, Object y) {
        boolean any = false;
        if (a == 0) any = !any;
        if (a != 0) any = !any;
        if (a < 0) any = !any;
        if (a >= 0) any = !any;
        if (a > 0) any = !any;
        if (a <= 0) any = !any;
        if (a == b) any = !any;
        if (a != b) any = !any;
        if (a < b) any = !any;
        if (a >= b) any = !any;
        if (a > b) any = !any;
        if (a <= b) any = !any;
        if (x == y) any = !any;
        if (x != y) any = !any;
        if (x == null) any = !any;
        if (x != null) any = !any;
        return any;
    }
}
