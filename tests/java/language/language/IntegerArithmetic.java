package language;

import harness.Check;
import harness.Test;

/** int and long arithmetic at the edges: wrapping, division, remainders, shifts, casts. */
public class IntegerArithmetic implements Test {
    public void run() {
        ints();
        longs();
        narrowing();
        traps();
    }

    private static void ints() {
        int min = 0x80000000;
        int max = 0x7fffffff;
        int minusOne = -1;
        Check.equal("max + 1", min, max + 1);
        Check.equal("min - 1", max, min - 1);
        Check.equal("-min", min, -min);
        Check.equal("min * -1", min, min * minusOne);
        Check.equal("min / -1", min, min / minusOne);
        Check.equal("min % -1", 0, min % minusOne);
        Check.equal("max * max", 1, max * max);
        // { dividend, divisor, quotient, remainder }: truncation towards zero, the sign of
        // the remainder follows the dividend
        int[][] division = {
            {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1},
            {0, 5, 0, 0}, {1, max, 0, 1}, {min, 2, -1073741824, 0}, {min, max, -1, -1},
            {max, min, 0, max}, {min, min, 1, 0}, {-1, min, 0, -1},
        };
        for (int i = 0; i < division.length; i++) {
            int[] d = division[i];
            Check.equal(d[0] + " / " + d[1], d[2], d[0] / d[1]);
            Check.equal(d[0] + " % " + d[1], d[3], d[0] % d[1]);
        }
        // shift counts use their low five bits
        int[][] shifts = {
            // { value, count, <<, >>, >>> }
            {1, 31, min, 0, 0}, {1, 32, 1, 1, 1}, {1, 33, 2, 0, 0}, {-1, 1, -2, -1, max},
            {min, 31, 0, -1, 1}, {min, -1, 0, -1, 1}, {0x12345678, 36, 0x23456780, 0x01234567,
            0x01234567}, {-16, 2, -64, -4, 0x3ffffffc},
        };
        for (int i = 0; i < shifts.length; i++) {
            int[] s = shifts[i];
            Check.equal(s[0] + " << " + s[1], s[2], s[0] << s[1]);
            Check.equal(s[0] + " >> " + s[1], s[3], s[0] >> s[1]);
            Check.equal(s[0] + " >>> " + s[1], s[4], s[0] >>> s[1]);
        }
        int x = 0x0f0f0f0f;
        Check.equal("and", 0x0f000f0f, x & 0xff00ffff);
        Check.equal("or", 0x0fff0f0f, x | 0x00f00000);
        Check.equal("xor", 0xf0f0f0f0, x ^ -1);
        Check.equal("not", 0xf0f0f0f0, ~x);
        int i = 5;
        i += i++ + ++i;
        Check.equal("increments", 17, i);
    }

    private static void longs() {
        long min = 0x8000000000000000L;
        long max = 0x7fffffffffffffffL;
        long minusOne = -1L;
        Check.equal("max + 1", min, max + 1);
        Check.equal("min / -1", min, min / minusOne);
        Check.equal("min % -1", 0L, min % minusOne);
        long low = 0xffffffffL;
        long high = 0x100000000L;
        Check.equal("carry", high, low + 1);
        Check.equal("borrow", low, high - 1);
        Check.equal("square", 0xfffffffe00000001L, low * low);
        Check.equal("mixed signs", -0x300000003L, -(high + 1) * 3);
        Check.equal("wrapped product", 0x8000000000000000L, high * (high >> 1));
        long[][] division = {
            {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1},
            {0x123456789abcdefL, 0x1000L, 0x123456789abcL, 0xdefL},
            {min, 3, -3074457345618258602L, -2}, {max, 0x100000001L, 2147483647L, 2147483648L},
            {-1L, min, 0L, -1L}, {min, min, 1L, 0L},
        };
        for (int i = 0; i < division.length; i++) {
            long[] d = division[i];
            Check.equal(d[0] + " / " + d[1], d[2], d[0] / d[1]);
            Check.equal(d[0] + " % " + d[1], d[3], d[0] % d[1]);
        }
        long v = 0x8000000180000001L;
        int[] counts = {0, 1, 31, 32, 33, 63, 64, 65, -1};
        long[][] expected = {
            {v, v, v},
            {0x0000000300000002L, 0xc0000000c0000000L, 0x40000000c0000000L},
            {0xc000000080000000L, 0xffffffff00000003L, 0x0000000100000003L},
            {0x8000000100000000L, 0xffffffff80000001L, 0x0000000080000001L},
            {0x0000000200000000L, 0xffffffffc0000000L, 0x0000000040000000L},
            {0x8000000000000000L, -1L, 1L},
            {v, v, v},
            {0x0000000300000002L, 0xc0000000c0000000L, 0x40000000c0000000L},
            {0x8000000000000000L, -1L, 1L},
        };
        for (int i = 0; i < counts.length; i++) {
            Check.equal("<< " + counts[i], expected[i][0], v << counts[i]);
            Check.equal(">> " + counts[i], expected[i][1], v >> counts[i]);
            Check.equal(">>> " + counts[i], expected[i][2], v >>> counts[i]);
        }
        Check.that(min < max && minusOne < 0L && high > low && !(low > high), "long comparisons");
        Check.that(low + 1 == high && low != high && (int) low == -1, "long equality");
    }

    private static void narrowing() {
        int v = 0x1234abcd;
        long w = 0x123456789abcdef0L;
        Check.equal("(byte)", -51, (byte) v);
        Check.equal("(short)", -21555, (short) v);
        Check.equal("(char)", 0xabcd, (char) v);
        Check.equal("(int) long", 0x9abcdef0, (int) w);
        int minusTwo = -2;
        Check.equal("(long) int", -2L, (long) minusTwo);
        char c = (char) (minusTwo + 1);
        Check.equal("char is unsigned", 65535, c);
        byte b = (byte) (v - 0x1234ab05);
        b += 100;
        Check.equal("byte compound", 44, b);
        short s = (short) (v - 0x12342bcd);
        Check.equal("short sign", -32768, s);
    }

    private static void traps() {
        int zero = 0;
        long zeroLong = 0L;
        String[] names = {"int /", "int %", "long /", "long %"};
        for (int i = 0; i < names.length; i++) {
            try {
                long r;
                switch (i) {
                case 0: r = 1 / zero; break;
                case 1: r = 1 % zero; break;
                case 2: r = 1L / zeroLong; break;
                default: r = 1L % zeroLong; break;
                }
                Check.fail(names[i] + " 0 gave " + r);
            } catch (ArithmeticException e) {
                // expected
            }
        }
    }
}
