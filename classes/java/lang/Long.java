package java.lang;

/** The 64-bit integer wrapper and its conversions. */
public final class Long {
    public static final long MIN_VALUE = 0x8000000000000000L;
    public static final long MAX_VALUE = 0x7fffffffffffffffL;

    private long value;

    public Long(long value) {
        this.value = value;
    }

    public static String toString(long l, int radix) {
        if (radix < Character.MIN_RADIX || radix > Character.MAX_RADIX) {
            radix = 10;
        }
        char[] buf = new char[65];
        int pos = 65;
        boolean negative = l < 0;
        if (!negative) {
            l = -l;
        }
        do {
            buf[--pos] = Integer.DIGITS[(int) -(l % radix)];
            l /= radix;
        } while (l != 0);
        if (negative) {
            buf[--pos] = '-';
        }
        return new String(buf, pos, 65 - pos);
    }

    public static String toString(long l) {
        return toString(l, 10);
    }

    public static long parseLong(String s, int radix) throws NumberFormatException {
        if (s == null || radix < Character.MIN_RADIX || radix > Character.MAX_RADIX
                || s.length() == 0) {
            throw new NumberFormatException(s);
        }
        int i = 0;
        int n = s.length();
        boolean negative = s.charAt(0) == '-';
        if (negative) {
            i = 1;
            if (n == 1) {
                throw new NumberFormatException(s);
            }
        }
        long limit = negative ? MIN_VALUE : -MAX_VALUE;
        long multmin = limit / radix;
        long result = 0;
        for (; i < n; i++) {
            int d = Character.digit(s.charAt(i), radix);
            if (d < 0 || result < multmin) {
                throw new NumberFormatException(s);
            }
            result *= radix;
            if (result < limit + d) {
                throw new NumberFormatException(s);
            }
            result -= d;
        }
        return negative ? result : -result;
    }

    public static long parseLong(String s) throws NumberFormatException {
        return parseLong(s, 10);
    }

    public long longValue() {
        return value;
    }

    public float floatValue() {
        return value;
    }

    public double doubleValue() {
        return value;
    }

    public String toString() {
        return toString(value, 10);
    }

    public int hashCode() {
        return (int) (value ^ (value >>> 32));
    }

    public boolean equals(Object obj) {
        return obj instanceof Long && ((Long) obj).value == value;
    }
}
