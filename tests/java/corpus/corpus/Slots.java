package corpus;

/**
 * Loads and stores of every width through the short local-variable forms (parameters in
 * slots 0 to 3), results dropped and values passed on while stored into fields, and a string
 * field appended to in place (the new buffer is swapped under the field's old value).
 */
public class Slots {
    private long total;
    private double ratio;
    private String text;

    String append(String s) {
        text += s;
        return text;
    }

    static int ints(int a, int b) {
        a = b + 1;
        b = a * 2;
        return a + b;
    }

    static long longAt0(long a) {
        a = a * 3;
        return a;
    }

    static long longAt1(int x, long a) {
        a = a + x;
        return a;
    }

    static long longAt3(int x, int y, int z, long a) {
        a = a - x - y - z;
        return a;
    }

    static float floats(float f0, float f1, int i, float f3) {
        f0 = f1 + i;
        f1 = f0 * f3;
        f3 = f1 - f0;
        return f0 + f1 + f3;
    }

    static double doubleAt0(double d) {
        d = d / 2;
        return d;
    }

    static double doubleAt1(int i, double d) {
        d = d + i;
        return d;
    }

    static double doubleAt2(int i, int j, double d) {
        d = d * j + i;
        return d;
    }

    static double doubleAt3(int i, int j, int k, double d) {
        d = d - k - j - i;
        return d;
    }

    long passOn(long v, double r) {
        longAt0(v);
        doubleAt0(r);
        long kept = total = v;
        double seen = ratio = r;
        return kept + (long) seen;
    }
}
