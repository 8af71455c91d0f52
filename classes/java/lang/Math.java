package java.lang;

/** Elementary numeric functions. */
public final class Math {
    public static final double E = 2.718281828459045;
    public static final double PI = 3.141592653589793;

    private Math() {
    }

    public static int abs(int a) {
        return a < 0 ? -a : a;
    }

    public static long abs(long a) {
        return a < 0 ? -a : a;
    }

    public static float abs(float a) {
        return Float.intBitsToFloat(Float.floatToRawIntBits(a) & 0x7fffffff);
    }

    public static double abs(double a) {
        return Double.longBitsToDouble(Double.doubleToRawLongBits(a) & 0x7fffffffffffffffL);
    }

    public static int max(int a, int b) {
        return a >= b ? a : b;
    }

    public static long max(long a, long b) {
        return a >= b ? a : b;
    }

    public static int min(int a, int b) {
        return a <= b ? a : b;
    }

    public static long min(long a, long b) {
        return a <= b ? a : b;
    }

    public static float max(float a, float b) {
        if (b > a || b != b || (b == 0.0f && a == 0.0f && Float.floatToRawIntBits(a) < 0
                && Float.floatToRawIntBits(b) == 0)) {
            return b;
        }
        return a;
    }

    public static double max(double a, double b) {
        if (b > a || b != b || (b == 0.0 && a == 0.0 && Double.doubleToRawLongBits(a) < 0
                && Double.doubleToRawLongBits(b) == 0)) {
            return b;
        }
        return a;
    }

    public static float min(float a, float b) {
        if (b < a || b != b || (b == 0.0f && a == 0.0f && Float.floatToRawIntBits(a) == 0
                && Float.floatToRawIntBits(b) < 0)) {
            return b;
        }
        return a;
    }

    public static double min(double a, double b) {
        if (b < a || b != b || (b == 0.0 && a == 0.0 && Double.doubleToRawLongBits(a) == 0
                && Double.doubleToRawLongBits(b) < 0)) {
            return b;
        }
        return a;
    }

    public static native double sqrt(double a);

    public static native double floor(double a);

    public static native double ceil(double a);

    public static native double sin(double a);

    public static native double cos(double a);

    public static native double tan(double a);

    public static double toRadians(double angdeg) {
        return angdeg / 180.0 * PI;
    }

    public static double toDegrees(double angrad) {
        return angrad * 180.0 / PI;
    }
}
