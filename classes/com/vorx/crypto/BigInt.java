package com.vorx.crypto;

import java.util.Hashtable;

/**
 * A non-negative integer of any size: 32-bit words least significant first, without
 * leading zero words. Values never change.
 */
public final class BigInt {
    private static final long MASK = BigMagnitude.MASK;
    private static final int[] NO_WORDS = new int[0];
    private static final BigInt[] SMALL = new BigInt[17];
    private static final int[] BIT = new int[32];
    private static final String DIGITS = "0123456789abcdefghijklmnopqrstuvwxyz";
    /** Montgomery contexts of the moduli used lately, at most 16. */
    private static final Hashtable CONTEXTS = new Hashtable(24);

    public static final BigInt ZERO = valueOf(0);
    public static final BigInt ONE = valueOf(1);
    public static final BigInt TWO = valueOf(2);

    static {
        for (int i = 0; i < 32; i++) {
            BIT[i] = 1 << i;
        }
    }

    final int[] words;
    private int hash = -1;

    BigInt(int[] words) {
        int n = words.length;
        while (n > 0 && words[n - 1] == 0) {
            n--;
        }
        if (n != words.length) {
            int[] trimmed = new int[n];
            System.arraycopy(words, 0, trimmed, 0, n);
            words = trimmed;
        }
        this.words = words;
    }

    /** From an unsigned big-endian magnitude; signum is 1, or 0 for a zero magnitude. */
    public BigInt(int signum, byte[] magnitude) {
        int start = 0;
        while (start < magnitude.length && magnitude[start] == 0) {
            start++;
        }
        if (signum != 1 && (signum != 0 || start != magnitude.length)) {
            throw new NumberFormatException("Invalid signum");
        }
        int count = magnitude.length - start;
        int[] w = new int[(count + 3) / 4];
        for (int i = 0; i < count; i++) {
            int b = magnitude[magnitude.length - 1 - i] & 0xFF;
            w[i >> 2] |= b << (8 * (i & 3));
        }
        this.words = w;
    }

    /** A number of exactly bits bits (top bit set), the rest from the generator. */
    public static BigInt initRandom(int bits, SecureRandom random) {
        if (bits <= 0) {
            return ZERO;
        }
        int n = (bits + 31) / 32;
        byte[] bytes = new byte[4 * n];
        random.nextBytes(bytes);
        int[] w = new int[n];
        CryptoUtil.packBigEndian(bytes, 0, w, n);
        int topBits = bits - 32 * (n - 1);
        if (topBits < 32) {
            w[n - 1] &= BIT[topBits] - 1;
        }
        w[n - 1] |= BIT[topBits - 1];
        return new BigInt(w);
    }

    /** The value taken as unsigned 64 bits; 0 to 16 come from a cache. */
    public static BigInt valueOf(long value) {
        if (value >= 0 && value <= 16) {
            BigInt cached = SMALL[(int) value];
            if (cached == null) {
                cached = new BigInt(value == 0 ? NO_WORDS : new int[] { (int) value });
                SMALL[(int) value] = cached;
            }
            return cached;
        }
        return new BigInt(new int[] { (int) value, (int) (value >>> 32) });
    }

    public int compareTo(BigInt other) {
        return compare(words, other.words);
    }

    private static int compare(int[] a, int[] b) {
        if (a.length != b.length) {
            return a.length < b.length ? -1 : 1;
        }
        for (int i = a.length - 1; i >= 0; i--) {
            if (a[i] != b[i]) {
                return (a[i] & MASK) < (b[i] & MASK) ? -1 : 1;
            }
        }
        return 0;
    }

    public int bitLength() {
        int n = words.length;
        return n == 0 ? 0 : 32 * n - BigMagnitude.nlz(words[n - 1]);
    }

    public boolean testBit(int n) {
        int w = n >> 5;
        return n >= 0 && w < words.length && (words[w] & BIT[n & 31]) != 0;
    }

    public BigInt setBit(int n) {
        if (n < 0) {
            throw new ArithmeticException("Negative bit address");
        }
        if (testBit(n)) {
            return this;
        }
        int[] w = new int[Math.max(words.length, (n >> 5) + 1)];
        System.arraycopy(words, 0, w, 0, words.length);
        w[n >> 5] |= BIT[n & 31];
        return new BigInt(w);
    }

    public BigInt add(BigInt other) {
        int[] a = words.length >= other.words.length ? words : other.words;
        int[] b = a == words ? other.words : words;
        int[] sum = new int[a.length + 1];
        long carry = 0;
        for (int i = 0; i < a.length; i++) {
            long s = (a[i] & MASK) + (i < b.length ? b[i] & MASK : 0) + carry;
            sum[i] = (int) s;
            carry = s >>> 32;
        }
        sum[a.length] = (int) carry;
        return new BigInt(sum);
    }

    public BigInt subtract(BigInt other) {
        if (other.words.length == 0) {
            return this;
        }
        if (compareTo(other) < 0) {
            throw new ArithmeticException("Subtract: negative result!");
        }
        int[] diff = new int[words.length];
        long borrow = 0;
        for (int i = 0; i < words.length; i++) {
            long s = (words[i] & MASK) - (i < other.words.length ? other.words[i] & MASK : 0)
                - borrow;
            diff[i] = (int) s;
            borrow = s >>> 63;
        }
        return new BigInt(diff);
    }

    public BigInt multiply(BigInt other) {
        int[] a = words;
        int[] b = other.words;
        if (a.length == 0 || b.length == 0) {
            return ZERO;
        }
        int[] product = new int[a.length + b.length];
        for (int i = 0; i < a.length; i++) {
            long ai = a[i] & MASK;
            long carry = 0;
            for (int j = 0; j < b.length; j++) {
                long p = ai * (b[j] & MASK) + (product[i + j] & MASK) + carry;
                product[i + j] = (int) p;
                carry = p >>> 32;
            }
            product[i + b.length] = (int) carry;
        }
        return new BigInt(product);
    }

    /** {quotient, remainder}. */
    public BigInt[] divideAndRemainder(BigInt divisor) {
        if (words.length == 0) {
            return new BigInt[] { ZERO, ZERO };
        }
        if (compareTo(divisor) < 0) {
            return new BigInt[] { ZERO, this };
        }
        int nv = divisor.words.length;
        if (nv == 0) {
            throw new ArithmeticException("Divide: division by zero!");
        }
        int nu = words.length;
        int[] q = new int[nu - nv + 1];
        int[] r = new int[nv];
        BigMagnitude.divide(words, nu, divisor.words, nv, q, r);
        return new BigInt[] { new BigInt(q), new BigInt(r) };
    }

    public BigInt mod(BigInt m) {
        return divideAndRemainder(m)[1];
    }

    /** this^exponent mod modulus by Montgomery products over a sliding window. */
    public BigInt modPow(BigInt exponent, BigInt modulus) {
        if (modulus.words.length == 0) {
            throw new ArithmeticException("Modulus <= 0!");
        }
        if (modulus.equals(ONE)) {
            return ZERO;
        }
        if (exponent.words.length == 0) {
            return ONE;
        }
        if (words.length == 0) {
            return ZERO;
        }
        MontgomeryContext context = context(modulus);
        BigInt base = compareTo(modulus) >= 0 ? mod(modulus) : this;
        int n = context.n;
        int[] t = new int[2 * n + 1];
        int[] b = new int[n];
        context.multiply(context.padded(base.words), context.r2ModM, b, t);

        int bits = exponent.bitLength();
        int window = bits < 20 ? 1 : bits < 150 ? 3 : bits < 260 ? 4 : bits < 520 ? 5 : 6;
        int[][] odd = new int[1 << (window - 1)][];
        odd[0] = b;
        if (odd.length > 1) {
            int[] b2 = new int[n];
            context.square(b, b2, t);
            for (int i = 1; i < odd.length; i++) {
                odd[i] = new int[n];
                context.multiply(odd[i - 1], b2, odd[i], t);
            }
        }
        int[] acc = new int[n];
        System.arraycopy(context.rModM, 0, acc, 0, n);
        int[] scratch = new int[n];
        int i = bits - 1;
        while (i >= 0) {
            if (!exponent.testBit(i)) {
                context.square(acc, scratch, t);
                int[] swap = acc; acc = scratch; scratch = swap;
                i--;
                continue;
            }
            int v = 0;
            for (int k = 0; k < window; k++) {
                v = (v << 1) | (exponent.testBit(i - k) ? 1 : 0);
            }
            int length = window;
            while ((v & 1) == 0) {
                v >>= 1;
                length--;
            }
            for (int k = 0; k < length; k++) {
                context.square(acc, scratch, t);
                int[] swap = acc; acc = scratch; scratch = swap;
            }
            context.multiply(acc, odd[v >> 1], scratch, t);
            int[] swap = acc; acc = scratch; scratch = swap;
            i -= length;
        }
        int[] one = new int[n];
        one[0] = 1;
        context.multiply(acc, one, scratch, t);
        return new BigInt(scratch);
    }

    private static MontgomeryContext context(BigInt modulus) {
        MontgomeryContext context = (MontgomeryContext) CONTEXTS.get(modulus);
        if (context == null) {
            if ((modulus.words[0] & 1) == 0) {
                throw new ArithmeticException("Modulus must be odd");
            }
            context = new MontgomeryContext(modulus);
            if (CONTEXTS.size() >= 16) {
                CONTEXTS.clear();
            }
            CONTEXTS.put(modulus, context);
        }
        return context;
    }

    /** Big-endian bytes; with signByte a leading zero when the top bit would be set. */
    public byte[] toByteArray(boolean signByte) {
        int bits = bitLength();
        int length = (bits + 7) / 8;
        int extra = signByte && bits % 8 == 0 ? 1 : 0;
        byte[] out = new byte[length + extra];
        for (int i = 0; i < length; i++) {
            out[out.length - 1 - i] = (byte) (words[i >> 2] >>> (8 * (i & 3)));
        }
        return out;
    }

    /** Lower-case digits; a radix outside 2 to 36 means 10. */
    public String toString(int radix) {
        if (radix < 2 || radix > 36) {
            radix = 10;
        }
        if (words.length == 0) {
            return "0";
        }
        // Each pass divides by the largest power of the radix below 2^31 and yields that
        // many digits, least significant first; the last group has no leading zeros.
        int group = 1;
        int divisor = radix;
        while (divisor <= Integer.MAX_VALUE / radix) {
            divisor *= radix;
            group++;
        }
        int[] work = new int[words.length];
        System.arraycopy(words, 0, work, 0, words.length);
        int n = work.length;
        StringBuffer digits = new StringBuffer(words.length * 32);
        while (n > 0) {
            long remainder = 0;
            for (int i = n - 1; i >= 0; i--) {
                long cur = (remainder << 32) | (work[i] & MASK);
                long quotient = cur / divisor;
                work[i] = (int) quotient;
                remainder = cur - quotient * divisor;
            }
            while (n > 0 && work[n - 1] == 0) {
                n--;
            }
            int r = (int) remainder;
            for (int k = 0; k < group && (n > 0 || r != 0); k++) {
                digits.append(DIGITS.charAt(r % radix));
                r /= radix;
            }
        }
        return digits.reverse().toString();
    }

    public String toString() {
        return toString(10);
    }

    public int intValue() {
        return words.length == 0 ? 0 : words[0];
    }

    public long longValue() {
        long low = words.length == 0 ? 0 : words[0] & MASK;
        long high = words.length < 2 ? 0 : words[1] & MASK;
        return (high << 32) | low;
    }

    public int hashCode() {
        if (hash == -1) {
            int h = words.length;
            for (int i = 0; i < words.length; i++) {
                h ^= words[i];
            }
            hash = h;
        }
        return hash;
    }

    public boolean equals(Object o) {
        if (!(o instanceof BigInt)) {
            return false;
        }
        BigInt other = (BigInt) o;
        return other.words.length == words.length && other.hashCode() == hashCode()
            && compareTo(other) == 0;
    }
}
