// Writes reference vectors for the arithmetic runtime, computed by the host's Java: one file
// per routine, <dir>/<routine>.vec, of little-endian records {a, b, result} of 64 bits each
// (32-bit values in the low half).
//   java VectorGenerator <dir> [random cases per routine, default 20000] Operands mix edge values, random bits and shapes that
// reach rounding ties, cancellations, subnormals and saturation. The seed is fixed.
import java.io.BufferedOutputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.math.BigInteger;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.Random;

public final class VectorGenerator {
    private static int RANDOM_CASES = 20000;  // a second argument asks for more
    private static final Random random = new Random(0x6a09e667L);

    interface Operation { long apply(long a, long b); }
    interface Source { long next(); }

    private static final int[] FLOAT_EDGES = {
        0x00000000, 0x00000001, 0x00000002, 0x007fffff, 0x00800000, 0x00800001, 0x3f000000,
        0x3f800000, 0x3f800001, 0x3fc00000, 0x40000000, 0x40400000, 0x3fffffff, 0x4b000000,
        0x4b000001, 0x4effffff, 0x4f000000, 0x5effffff, 0x5f000000, 0x7f7fffff, 0x7f800000,
        0x7fc00000, 0x7f800001, 0x7fbfffff, 0x7fffffff, 0x33800000, 0x34000000, 0x0d000000,
    };
    private static final long[] DOUBLE_EDGES = {
        0x0000000000000000L, 0x0000000000000001L, 0x0000000000000002L, 0x000fffffffffffffL,
        0x0010000000000000L, 0x0010000000000001L, 0x3fe0000000000000L, 0x3ff0000000000000L,
        0x3ff0000000000001L, 0x3ff8000000000000L, 0x4000000000000000L, 0x4008000000000000L,
        0x3fffffffffffffffL, 0x4330000000000000L, 0x4330000000000001L, 0x41dfffffffc00000L,
        0x41dfffffffe00000L, 0x41e0000000000000L, 0x43dfffffffffffffL, 0x43e0000000000000L,
        0x7fefffffffffffffL, 0x7ff0000000000000L, 0x7ff8000000000000L, 0x7ff0000000000001L,
        0x7ff7ffffffffffffL, 0x7fffffffffffffffL, 0x3ca0000000000000L, 0x47efffffe0000000L,
        0x47efffffefffffffL, 0x47effffff0000000L, 0x3810000000000000L, 0x36a0000000000000L,
        0x3690000000000000L, 0x36a8000000000000L,
    };
    private static final long[] LONG_EDGES = {
        0, 1, -1, 2, -2, 3, 7, 10, Integer.MAX_VALUE, Integer.MIN_VALUE, 0xffffffffL,
        0x100000000L, Long.MAX_VALUE, Long.MIN_VALUE, Long.MIN_VALUE + 1, 1L << 53, (1L << 53) + 1,
        (1L << 24) + 1, 0x7ffffffffffffc00L, 0x7ffffffffffffe00L,
    };

    private static float f(long bits) { return Float.intBitsToFloat((int) bits); }
    private static long fb(float v) { return Float.floatToRawIntBits(v) & 0xffffffffL; }
    private static double d(long bits) { return Double.longBitsToDouble(bits); }
    private static long db(double v) { return Double.doubleToRawLongBits(v); }
    private static long i(long v) { return v & 0xffffffffL; }

    private static long pick(long[] values) { return values[random.nextInt(values.length)]; }

    // A long with a random number of significant bits and a random sign.
    private static long sizedLong() {
        int bits = random.nextInt(65);
        long v = bits == 64 ? random.nextLong() : random.nextLong() & ((1L << bits) - 1);
        return random.nextBoolean() ? -v : v;
    }

    // An integer of the given width exactly half-way between two floats (or, for longs, two
    // doubles), or one off it.
    private static long nearTie(int width) {
        int bits = width == 64 && random.nextBoolean() ? 54 : 25;
        long odd = (random.nextLong() & ((1L << (bits - 1)) - 1)) | (1L << (bits - 1)) | 1;
        long v = (odd << random.nextInt(width - bits)) + random.nextInt(3) - 1;
        return random.nextBoolean() ? v : -v;
    }

    private static long randomFloat() {
        switch (random.nextInt(6)) {
            case 0: return i(random.nextInt());
            case 1: {
                long e = FLOAT_EDGES[random.nextInt(FLOAT_EDGES.length)] + random.nextInt(5) - 2;
                return i(random.nextBoolean() ? e : e | 0x80000000L);
            }
            case 2: return i((random.nextInt(2) << 31) | ((127 + random.nextInt(41) - 20) << 23)
                    | (random.nextInt() & 0x7fffff));
            case 3: return i((random.nextInt(2) << 31) | (random.nextInt(4) << 23)
                    | (random.nextInt() & 0x7fffff));
            case 4: return fb((float) (random.nextInt(2001) - 1000));
            default: return i((random.nextInt(2) << 31) | (random.nextInt(255) << 23)
                    | (random.nextInt() & 0x7fffff));
        }
    }

    private static long randomDouble() {
        switch (random.nextInt(6)) {
            case 0: return random.nextLong();
            case 1: {
                long e = DOUBLE_EDGES[random.nextInt(DOUBLE_EDGES.length)] + random.nextInt(5) - 2;
                return random.nextBoolean() ? e : e | Long.MIN_VALUE;
            }
            case 2: return ((long) random.nextInt(2) << 63)
                    | ((long) (1023 + random.nextInt(121) - 60) << 52)
                    | (random.nextLong() & 0xfffffffffffffL);
            case 3: return ((long) random.nextInt(2) << 63) | ((long) random.nextInt(4) << 52)
                    | (random.nextLong() >>> 12);
            case 4: return db(random.nextInt(2001) - 1000);
            default: return ((long) random.nextInt(2) << 63) | ((long) random.nextInt(2047) << 52)
                    | (random.nextLong() >>> 12);
        }
    }

    // Pairs of floats: independent, or the second near the first (cancellation and ties).
    // A value at or just above a power of two and a much smaller one of the other sign:
    // their difference falls below the power of two and takes the smaller one's low bits.
    private static long[] belowPowerOfTwo(int fractionBits, long signBit, int maxExponent,
            int maxShift) {
        long sign = random.nextBoolean() ? signBit : 0;
        long exponent = maxShift + 1 + random.nextInt(maxExponent - maxShift - 1);
        long a = sign | (exponent << fractionBits) | random.nextInt(4);
        long shift = 1 + random.nextInt(maxShift);
        long fraction = random.nextLong() & ((1L << fractionBits) - 1);
        long b = (sign ^ signBit) | ((exponent - shift) << fractionBits) | fraction;
        return new long[] {a, b};
    }

    // Operands whose product or quotient lands near the subnormal range or the overflow
    // threshold, where rounding meets gradual underflow or infinity.
    private static long[] nearRangeEnds(int fractionBits, int bias, long signBit) {
        int maxExponent = 2 * bias;
        long ea = 1 + random.nextInt(maxExponent);
        int target = random.nextBoolean() ? random.nextInt(fractionBits + 6) - fractionBits - 3
                                          : maxExponent - 2 + random.nextInt(4);
        // product: ea + eb - bias = target; quotient: ea - eb + bias = target
        long eb = random.nextBoolean() ? target + bias - ea : ea + bias - target;
        if (eb < 0 || eb > maxExponent) eb = 1 + random.nextInt(maxExponent);
        long mask = (1L << fractionBits) - 1;
        long a = (random.nextBoolean() ? signBit : 0) | (ea << fractionBits) | (random.nextLong() & mask);
        long b = (random.nextBoolean() ? signBit : 0) | (eb << fractionBits) | (random.nextLong() & mask);
        return new long[] {a, b};
    }

    private static long[] floatPair() {
        if (random.nextInt(5) == 0) return nearRangeEnds(23, 127, 0x80000000L);
        if (random.nextInt(4) == 0) return belowPowerOfTwo(23, 0x80000000L, 254, 30);
        long a = randomFloat();
        if (random.nextInt(3) != 0) return new long[] {a, randomFloat()};
        int shift = random.nextInt(30) - 3;
        long e = ((a >>> 23) & 0xff) - shift;
        if (e < 0) e = 0;
        if (e > 254) e = 254;
        long b = (random.nextInt(2) << 31) | (e << 23)
                | ((a & 0x7fffff) ^ (random.nextInt() & ((1 << random.nextInt(24)) - 1)));
        return new long[] {a, i(b)};
    }

    private static long[] doublePair() {
        if (random.nextInt(5) == 0) return nearRangeEnds(52, 1023, Long.MIN_VALUE);
        if (random.nextInt(4) == 0) return belowPowerOfTwo(52, Long.MIN_VALUE, 2046, 60);
        long a = randomDouble();
        if (random.nextInt(3) != 0) return new long[] {a, randomDouble()};
        int shift = random.nextInt(60) - 3;
        long e = ((a >>> 52) & 0x7ff) - shift;
        if (e < 0) e = 0;
        if (e > 2046) e = 2046;
        long mask = (1L << random.nextInt(53)) - 1;
        long b = ((long) random.nextInt(2) << 63) | (e << 52)
                | ((a & 0xfffffffffffffL) ^ (random.nextLong() & mask));
        return new long[] {a, b};
    }

    // Values around the integer limits, for the conversions to int and long.
    private static long nearLimitDouble() {
        int exponent = 1023 + random.nextInt(70) - 3;
        long bits = ((long) exponent << 52) | (random.nextLong() >>> 12);
        return random.nextBoolean() ? bits : bits | Long.MIN_VALUE;
    }

    private static long nearLimitFloat() {
        int exponent = 127 + random.nextInt(70) - 3;
        long bits = ((long) exponent << 23) | (random.nextInt() & 0x7fffff);
        return random.nextBoolean() ? bits : bits | 0x80000000L;
    }

    private static void write(String dir, String name, long[][] pairs, int count, Operation op)
            throws IOException {
        ByteBuffer record = ByteBuffer.allocate(24).order(ByteOrder.LITTLE_ENDIAN);
        try (OutputStream out = new BufferedOutputStream(
                new FileOutputStream(dir + "/" + name + ".vec"), 1 << 16)) {
            for (int n = 0; n < count; n++) {
                long[] p = pairs[n];
                record.clear();
                record.putLong(p[0]).putLong(p[1]).putLong(op.apply(p[0], p[1]));
                out.write(record.array());
            }
        }
    }

    // Edge pairs (every combination) followed by random pairs from the source(s).
    private static void binary(String dir, String name, long[] edges, Source a, Source b,
            Operation op) throws IOException {
        long[][] pairs = new long[edges.length * edges.length * 2 + RANDOM_CASES][];
        int n = 0;
        for (long x : edges) {
            for (long y : edges) {
                pairs[n++] = new long[] {x, y};
            }
        }
        while (n < pairs.length) {
            pairs[n++] = new long[] {a.next(), b.next()};
        }
        write(dir, name, pairs, n, op);
    }

    private static void pairs(String dir, String name, long[] edges, boolean isFloat, Operation op)
            throws IOException {
        long[][] pairs = new long[edges.length * edges.length + 3 * RANDOM_CASES][];
        int n = 0;
        for (long x : edges) {
            for (long y : edges) {
                pairs[n++] = new long[] {x, y};
            }
        }
        while (n < pairs.length) {
            pairs[n++] = isFloat ? floatPair() : doublePair();
        }
        write(dir, name, pairs, n, op);
    }

    private static void unary(String dir, String name, long[] edges, Source a, Operation op)
            throws IOException {
        long[][] pairs = new long[edges.length + RANDOM_CASES][];
        int n = 0;
        for (long x : edges) {
            pairs[n++] = new long[] {x, 0};
        }
        while (n < pairs.length) {
            pairs[n++] = new long[] {a.next(), 0};
        }
        write(dir, name, pairs, n, op);
    }

    private static long[] signed(long[] magnitudes, long sign) {
        long[] all = new long[magnitudes.length * 2];
        for (int n = 0; n < magnitudes.length; n++) {
            all[2 * n] = magnitudes[n];
            all[2 * n + 1] = magnitudes[n] | sign;
        }
        return all;
    }

    private static long[] intEdges() {
        long[] all = new long[LONG_EDGES.length];
        for (int n = 0; n < all.length; n++) all[n] = i((int) LONG_EDGES[n]);
        return all;
    }

    public static void main(String[] args) throws IOException {
        String dir = args[0];
        if (args.length > 1) RANDOM_CASES = Integer.parseInt(args[1]);
        long[] floats = new long[FLOAT_EDGES.length];
        for (int n = 0; n < floats.length; n++) floats[n] = i(FLOAT_EDGES[n]);
        floats = signed(floats, 0x80000000L);
        long[] doubles = signed(DOUBLE_EDGES, Long.MIN_VALUE);
        long[] ints = intEdges();
        long[] longs = LONG_EDGES.clone();
        long[] nonZeroInts = java.util.Arrays.stream(ints).filter(v -> v != 0).toArray();
        long[] nonZeroLongs = java.util.Arrays.stream(longs).filter(v -> v != 0).toArray();
        Source anyInt = () -> i(random.nextBoolean() ? random.nextInt() : (int) sizedLong());
        Source divisorInt = () -> {
            long v;
            do {
                v = random.nextInt(4) == 0 ? pick(nonZeroInts) : i((int) sizedLong());
            } while (v == 0);
            return v;
        };
        Source anyLong = () -> random.nextInt(8) == 0 ? pick(longs) : sizedLong();
        Source divisorLong = () -> {
            long v;
            do {
                v = random.nextInt(4) == 0 ? pick(nonZeroLongs) : sizedLong();
            } while (v == 0);
            return v;
        };
        Source shiftCount = () -> i(random.nextInt(3) == 0 ? random.nextInt() : random.nextInt(130));

        binary(dir, "intDivide", nonZeroInts, anyInt, divisorInt, (a, b) -> i((int) a / (int) b));
        binary(dir, "intRemainder", nonZeroInts, anyInt, divisorInt, (a, b) -> i((int) a % (int) b));
        binary(dir, "longAdd", longs, anyLong, anyLong, (a, b) -> a + b);
        binary(dir, "longSubtract", longs, anyLong, anyLong, (a, b) -> a - b);
        binary(dir, "longMultiply", longs, anyLong, anyLong, (a, b) -> a * b);
        binary(dir, "longAnd", longs, anyLong, anyLong, (a, b) -> a & b);
        binary(dir, "longOr", longs, anyLong, anyLong, (a, b) -> a | b);
        binary(dir, "longXor", longs, anyLong, anyLong, (a, b) -> a ^ b);
        binary(dir, "longCompare", longs, anyLong, anyLong, (a, b) -> i(Long.compare(a, b)));
        binary(dir, "longDivide", nonZeroLongs, anyLong, divisorLong, (a, b) -> a / b);
        binary(dir, "longRemainder", nonZeroLongs, anyLong, divisorLong, (a, b) -> a % b);
        unary(dir, "longNegate", longs, anyLong, (a, b) -> -a);
        long[] counts = {0, 1, 31, 32, 33, 63, 64, 65, 127, 128, -1, i(Integer.MIN_VALUE)};
        for (int n = 0; n < counts.length; n++) counts[n] = i(counts[n]);
        binary(dir, "longShiftLeft", counts, anyLong, shiftCount, (a, b) -> a << (int) b);
        binary(dir, "longShiftRight", counts, anyLong, shiftCount, (a, b) -> a >> (int) b);
        binary(dir, "longShiftRightUnsigned", counts, anyLong, shiftCount, (a, b) -> a >>> (int) b);

        pairs(dir, "floatAdd", floats, true, (a, b) -> fb(f(a) + f(b)));
        pairs(dir, "floatSubtract", floats, true, (a, b) -> fb(f(a) - f(b)));
        pairs(dir, "floatMultiply", floats, true, (a, b) -> fb(f(a) * f(b)));
        pairs(dir, "floatDivide", floats, true, (a, b) -> fb(f(a) / f(b)));
        pairs(dir, "floatRemainder", floats, true, (a, b) -> fb(f(a) % f(b)));
        pairs(dir, "floatCompareG", floats, true, (a, b) -> i(f(a) < f(b) ? -1 : f(a) == f(b) ? 0 : 1));
        pairs(dir, "floatCompareL", floats, true, (a, b) -> i(f(a) > f(b) ? 1 : f(a) == f(b) ? 0 : -1));
        pairs(dir, "doubleAdd", doubles, false, (a, b) -> db(d(a) + d(b)));
        pairs(dir, "doubleMultiply", doubles, false, (a, b) -> db(d(a) * d(b)));
        pairs(dir, "doubleDivide", doubles, false, (a, b) -> db(d(a) / d(b)));
        pairs(dir, "doubleRemainder", doubles, false, (a, b) -> db(d(a) % d(b)));
        pairs(dir, "doubleCompareG", doubles, false, (a, b) -> i(d(a) < d(b) ? -1 : d(a) == d(b) ? 0 : 1));
        pairs(dir, "doubleCompareL", doubles, false, (a, b) -> i(d(a) > d(b) ? 1 : d(a) == d(b) ? 0 : -1));
        unary(dir, "floatNegate", floats, VectorGenerator::randomFloat, (a, b) -> fb(-f(a)));
        unary(dir, "doubleNegate", doubles, VectorGenerator::randomDouble, (a, b) -> db(-d(a)));

        Source toFloatLong = () -> random.nextInt(3) == 0 ? nearTie(64) : anyLong.next();
        Source toFloatInt = () -> random.nextInt(3) == 0 ? i((int) nearTie(32)) : anyInt.next();
        unary(dir, "intToFloat", ints, toFloatInt, (a, b) -> fb((float) (int) a));
        unary(dir, "intToDouble", ints, anyInt, (a, b) -> db((double) (int) a));
        unary(dir, "longToFloat", longs, toFloatLong, (a, b) -> fb((float) a));
        unary(dir, "longToDouble", longs, toFloatLong, (a, b) -> db((double) a));
        unary(dir, "floatToDouble", floats, VectorGenerator::randomFloat, (a, b) -> db((double) f(a)));
        unary(dir, "doubleToFloat", doubles,
                () -> random.nextBoolean() ? randomDouble() : (random.nextLong() >>> 4) + 0x3600000000000000L,
                (a, b) -> fb((float) d(a)));
        Source toIntFloat = () -> random.nextBoolean() ? nearLimitFloat() : randomFloat();
        Source toIntDouble = () -> random.nextBoolean() ? nearLimitDouble() : randomDouble();
        unary(dir, "floatToInt", floats, toIntFloat, (a, b) -> i((int) f(a)));
        unary(dir, "floatToLong", floats, toIntFloat, (a, b) -> (long) f(a));
        unary(dir, "doubleToInt", doubles, toIntDouble, (a, b) -> i((int) d(a)));
        unary(dir, "doubleToLong", doubles, toIntDouble, (a, b) -> (long) d(a));

        unary(dir, "highestSetBit", ints, anyInt, (a, b) -> i(31 - Integer.numberOfLeadingZeros((int) a)));
        BigInteger twoTo64 = BigInteger.ONE.shiftLeft(64);
        Source positive = () -> {
            long v;
            do { v = sizedLong(); } while (v == 0);
            return v;
        };
        long[][] divisions = new long[RANDOM_CASES][];
        for (int n = 0; n < RANDOM_CASES; n++) {
            BigInteger b = new BigInteger(1, ByteBuffer.allocate(8).putLong(positive.next()).array());
            BigInteger a = new BigInteger(66, random).mod(b.shiftLeft(1).min(twoTo64));
            divisions[n] = new long[] {a.longValue(), b.longValue()};
        }
        write(dir, "mantissaDivide", divisions, RANDOM_CASES, (a, b) -> {
            BigInteger[] qr = unsigned(a).shiftLeft(63).divideAndRemainder(unsigned(b));
            return qr[0].longValue() | (qr[1].signum() != 0 ? 1 : 0);
        });
        unary(dir, "mantissaSquareRoot", longs, VectorGenerator::sizedLong,
                (a, b) -> unsigned(a).shiftLeft(64).sqrt().longValue());
    }

    private static BigInteger unsigned(long v) {
        BigInteger b = BigInteger.valueOf(v);
        return v < 0 ? b.add(BigInteger.ONE.shiftLeft(64)) : b;
    }
}
