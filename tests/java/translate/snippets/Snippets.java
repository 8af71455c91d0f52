package snippets;

/** Methods whose results the tests compare with Java's semantics. */
public class Snippets {
    static int counter;
    static long total;

    static int add(int a, int b) {
        return a + b;
    }

    static int mix(int a, int b, int c) {
        return (a * b - c) ^ (a << b) | (c >>> (b + 1)) & (a >> 3) + -a;
    }

    /** Rotations in the forms programs write them, and near misses that are none. */
    static int rotations(int a, int b, int c) {
        int x = a, y = b;
        int r = (x << 5) | (x >>> 27);
        r = r * 31 + ((x >>> 7) | (x << 25));
        r = r * 31 + ((y << 13) ^ (y >>> -13));
        r = r * 31 + ((y << 1) + (y >>> 31)) + c;
        r = r * 31 + (c - ((x << 9) | (x >>> 23)));
        r = r * 31 + (((x << 9) | (x >>> 23)) - c);
        r = r * 31 + ((x << 3) | (x >>> 28));
        r = r * 31 + ((x << 4) | (y >>> 28));
        r = r * 31 + ((x >> 4) | (x << 28));
        r = r * 31 + ((x << 5) | (c > 0 ? x >>> 27 : 1));
        return r;
    }

    /** Shifts by constants whose results are added, subtracted, masked or joined at once. */
    static int shiftedOperands(int a, int b, int c) {
        int bytes = (a << 24) | ((b & 0xFF) << 16) | ((c & 0xFF) << 8) | (a >>> 24);
        int joined = bytes + (b - (c >> 3)) ^ (a & (b >>> 30)) - ((c << 2) - b) + ((a << 32) + b);
        // Both arms' values meet at the load of c: the second shift is no operand of the ORR.
        joined = joined * 31 + ((~a & b) ^ (c & ~b));
        return joined * 31 + ((c > 0 ? a << 2 : b << 3) | c);
    }

    static int divide(int a, int b) {
        return a / b + a % b;
    }

    static int byPowers(int a) {
        return a / 2 + a / 4 * 3 + a % 8 - a % 1024 + a / 65536 + a % 2;
    }

    static int constants(int a) {
        return a * 5 + a * 8 - a * 100 + (a & 0xFF00) + (a | 0x12345678) - (a ^ -1)
            + (7 - a) + (0x12345 - a) + (a & 0xFFFFF) + (a & -16) + (a ^ 0xF0) + (a << 3)
            + (a >> 30) + (a >>> 31) + a * 0 + (a & 0x7F0000FF);
    }

    static int narrow(int a) {
        return (byte) a + (char) a + (short) a;
    }

    /**
     * A loop body far longer than the distance after which a literal pool is placed at an
     * unconditional transfer, left by falling through to the return.
     */
    static int longLoop(int n) {
        int s = 0x12345678;
        for (int i = 0; i < n; i++) {
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
            s = s * 31 + i ^ 0x5A5A5A5A;
            s = s * 33 - i ^ 0x3C3C3C3C;
            s = s * 17 + (s >>> 3);
        }
        return s;
    }

    static int squares(int n) {
        int s = 0;
        for (int i = 1; i <= n; i++) {
            s += i * i;
        }
        return s;
    }

    static int conditions(int a, int b) {
        int r = 0;
        if (a < b) r |= 1;
        if (a <= b) r |= 2;
        if (a > b) r |= 4;
        if (a >= b) r |= 8;
        if (a == b) r |= 16;
        if (a != b) r |= 32;
        if (a < 0) r |= 64;
        if (b == 0) r |= 128;
        if (a > 100) r |= 256;
        if (b != -300) r |= 512;
        return r;
    }

    static int ternaries(int a, int b) {
        return a + (b > 0 ? b * 2 : -b) * (a > b ? 3 : a == b ? 5 : 7);
    }

    /**
     * Three-way comparisons: a comparator's -1, 0, 1 (no branch), the comparisons the other
     * way round and constants that need more than one instruction, and two that do not
     * compare the same locals twice (branches as before).
     */
    static int threeWays(int a, int b, int c) {
        int r = a < b ? -1 : a > b ? 1 : 0;
        r = r * 31 + (a >= b ? (a == b ? 7 : 0x12345) : -0x7654321);
        r = r * 31 + (a == b ? 5 : a <= b ? -30000 : -2);
        r = r * 31 + (a < b ? -1 : b > a ? 1 : 0);
        return r * 31 + (a < b ? -1 : a > c ? 1 : 0);
    }

    static int comparator(int a, int b) {
        return a < b ? -1 : a > b ? 1 : 0;
    }

    // The first comparison's operand changed before the second reads it again (a++, an
    // assignment inside the comparison): the second comparison is of other values.
    static int threeWaysAfterAStore(int a, int b) {
        int x = a;
        int r = x++ < b ? -1 : x > b ? 1 : 0;
        x = a;
        r = r * 31 + (x < (x = b) ? -1 : x > b ? 1 : 0);
        x = a;
        return r * 31 + (x < (b += 1) ? -1 : x > b ? 1 : 0);
    }

    /** `c ? a : b` over ints: locals, constants and computed values under each comparison. */
    static int selects(int a, int b, int c) {
        int r = a < b ? a : b;
        r = r * 31 + (a >= c ? 0x12345678 : -0x7654321);
        r = r * 31 + (b == 0 ? a * 1000003 : (c << 7) - a);
        r = r * 31 + (c != 0 ? -a : a >>> 3);
        r = r * 31 + (a > 0 ? 1 : 0) + (b <= 5 ? (byte) c : (char) c);
        return r;
    }

    /** A select whose arms run out of scratch registers: values wait below it. */
    static int selectUnderLoad(int a, int b, int c) {
        return a * b + (b * c + (c * a + (a ^ b) * ((a - c) + (b < c ? a * 3 + (c ^ 5) * (b | 9) : b - c * 7))));
    }

    /** Steps of the 3n + 1 sequence, the select stored into the loop's local. */
    static int collatz(int n) {
        int steps = 0;
        for (int x = n; x != 1; steps++) {
            x = (x & 1) == 0 ? x >>> 1 : 3 * x + 1;
        }
        return steps;
    }

    /** More locals than registers: the loop keeps the most read of those in frame words in scratch registers. */
    static int crowdedLoop(int n, int k, int m) {
        int[] a = new int[n];
        int s0 = 1, s1 = 2, s2 = 3, s3 = 4, s4 = 5, s5 = 6, s6 = 7, s7 = 8;
        for (int i = 0; i < a.length; i++) {
            a[i] = i * k + m;
        }
        for (int i = 0; i < n; i++) {
            s0 += a[i];
            s1 ^= s0 + k;
            s2 += s1 >> 3;
            s3 = s3 * 31 + m;
            s4 += s3 & 0xFF;
            s5 -= s4;
            s6 |= s5 & i;
            s7 += s6 ^ k;
        }
        return s0 + 3 * s1 + 5 * s2 + 7 * s3 + 11 * s4 + 13 * s5 + 17 * s6 + 19 * s7;
    }

    /** A reference the loop reads most, kept in a scratch register across its polls. */
    static int referenceKept(int n, int k, int unused) {
        int[] row = new int[8];
        for (int i = 0; i < row.length; i++) {
            row[i] = i * k;
        }
        int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
        for (int i = 0; i < n; i++) {
            a += row[i & 7] + row[(i + 1) & 7] + row[(i + 2) & 7] + row[(i + 3) & 7];
            b += a;
            c ^= b;
            d += c;
            e -= d;
            f += e;
            g |= f;
            h += g;
        }
        return a + b + c + d + e + f + g + h;
    }

    /** An array whose length the loop keeps: a null array or an index past it traps as Java's. */
    static int lengthKept(int n, int k, int stop) {
        int[] a = n < 0 ? null : new int[n];
        int s = 0, t = 0, u = 0, v = 0, w = 0, x = 0;
        for (int i = 0; i < stop; i++) {
            s += a.length;
            a[i] = s;
            t += a[i] ^ k;
            u += t;
            v ^= u;
            w += v;
            x += w;
            counter = i;
        }
        return s + t + u + v + w + x;
    }

    static int table(int k) {
        switch (k) {
            case 3: return 30;
            case 4: return 41;
            case 5: return 52;
            case 6: return 63;
            case 7: return 74;
            default: return -1;
        }
    }

    static int sparse(int k) {
        switch (k) {
            case 1: return 1;
            case 10: return 2;
            case 100: return 3;
            case 1000: return 4;
            case 10000: return 5;
            default: return 0;
        }
    }

    static int extremes(int k) {
        switch (k) {
            case 0x80000000: return 1;
            case -1000000: return 2;
            case -5: return 3;
            case 0: return 4;
            case 7: return 5;
            case 8: return 6;
            case 9: return 7;
            case 10: return 8;
            case 11: return 9;
            case 1 << 20: return 10;
            case 0x7FFFFFF0: return 11;
            case 0x7FFFFFFF: return 12;
            default: return 0;
        }
    }

    static int fourKeys(int k) {
        switch (k) {
            case -70000: return 1;
            case 3: return 2;
            case 123456789: return 3;
            case 2000000000: return 4;
            default: return 0;
        }
    }

    static int sevenArguments(int a, int b, int c, int d, int e, int f, int g) {
        return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g;
    }

    static int calls(int a) {
        return add(a, 1) * add(add(a, 2), a) + sevenArguments(a, 1, 2, 3, 4, 5, add(a, 6));
    }

    static int factorial(int n) {
        return n <= 1 ? 1 : n * factorial(n - 1);
    }

    static int manyLocals(int a, int b, int c) {
        int d = a + b, e = b + c, f = c + a, g = d * e, h = e * f, i = f * g, j = g - h;
        int k = i ^ j, l = k + a, m = l * 3;
        for (int n = 0; n < c; n++) {
            m += d + e + f + g + h + i + j + k + l + n;
        }
        return m;
    }

    static int statics(int n) {
        counter = 0;
        for (int i = 0; i < n; i++) {
            counter += i;
        }
        return counter;
    }

    static int arrays(int n) {
        int[] a = new int[n];
        for (int i = 0; i < n; i++) {
            a[i] = i * 3;
        }
        int s = 0;
        for (int i = 0; i < a.length; i++) {
            s += a[i];
        }
        byte[] b = new byte[4];
        char[] c = new char[2];
        short[] h = new short[3];
        b[1] = (byte) n;
        c[0] = (char) (n * 1000);
        h[2] = (short) (n * 5000);
        return s + b[1] + c[0] + h[2] + b.length;
    }

    static int reassigned(int n) {
        int[] a = new int[1];
        int[] b = n > 100 ? new int[2] : null;
        int s = a.length;
        for (int i = 0; i < n; i++) {
            s += a[0] + i;
            a = b;
        }
        return s;
    }

    static int lengthInLoop(int n) {
        int[] a = n < 0 ? null : new int[n];
        int s = 0;
        for (int i = 0; i < a.length; i++) {
            s += a[i] + i;
        }
        return s;
    }

    /** Counted loops over a.length, in both orders of the test: their elements need no check. */
    static int countedSum(int n) {
        int[] a = new int[n];
        for (int i = 0; i < a.length; i++) {
            a[i] = i * 3;
        }
        int s = 0;
        for (int i = 0; a.length > i; i++) {
            s += a[i];
        }
        return s;
    }

    /** The array is replaced inside the loop, by one of length 1: a[1] after that traps. */
    static int countedReassigned(int n) {
        int[] a = new int[n];
        int[] shorter = new int[1];
        int s = 0;
        for (int i = 0; i < a.length; i++) {
            s += a[i] + 1;
            if (i == 1) {
                a = shorter;
            }
            s += a[i];
        }
        return s;
    }

    /** The index moves inside the body: the second access traps, after counter = 1. */
    static int countedIndexChanged(int n, int skip) {
        int[] a = new int[n];
        int s = 0;
        for (int i = 0; i < a.length; i++) {
            counter = 0;
            s += a[i] + 1;
            counter = 1;
            i += skip;
            s += a[i] + 1;
            counter = 2;
        }
        return s;
    }

    /** The increment comes before the access: the last round reads a[a.length], which traps. */
    static int countedIncrementFirst(int n) {
        int[] a = new int[n];
        int s = 0;
        int i = 0;
        while (i < a.length) {
            i++;
            s += a[i] + 1;
        }
        return s;
    }

    /** The index starts below 0. */
    static int countedFromMinusOne(int n) {
        int[] a = new int[n];
        int s = 0;
        for (int i = -1; i < a.length; i++) {
            s += a[i] + 1;
        }
        return s;
    }

    /** Loops closing with each kind of comparison, and one closing with a goto. */
    static int downToZero(int n) {
        int s = 0;
        for (int i = n; i >= 0; i--) {
            s = s * 3 + i;
        }
        return s;
    }

    static int bitsUntilZero(int n) {
        int s = 1;
        int x = n;
        while (x != 0) {
            s = s * 5 + (x & 3);
            x >>>= 2;
        }
        return s;
    }

    static int aboveMinus(int n) {
        int s = 0;
        for (int j = 0; j > -n; j -= 2) {
            s += j ^ 0x55;
        }
        for (int k = 0; k > -300; k -= 7) {
            s += k;
        }
        return s;
    }

    static int whileEqual(int n) {
        int s = 0;
        int y = n;
        do {
            s += 11;
            y -= 5;
        } while (y == 0);
        return s + y;
    }

    static int untilBreak(int n) {
        int z = 0;
        int s = 0;
        while (true) {
            if (z >= n) {
                break;
            }
            s += z * z;
            z++;
        }
        return s;
    }

    /** The multiples of every unmarked number marked: j starts at i + i and steps by i. */
    static int sieve(int n, int unused) {
        boolean[] composite = new boolean[n];
        int count = 0;
        for (int i = 2; i < composite.length; i++) {
            if (!composite[i]) {
                count++;
                for (int j = i + i; j < composite.length; j += i) {
                    composite[j] = true;
                }
            }
        }
        return count;
    }

    /** Steps by an argument, which may be negative: j then goes below 0 and traps. */
    static int steppedBy(int n, int k) {
        int[] a = new int[n];
        int s = 0;
        for (int j = 0; j < a.length; j += k) {
            s += a[j] + 1;
        }
        return s;
    }

    /** Starts at an argument plus a counted index: a negative argument traps. */
    static int startsAtSum(int n, int k) {
        int[] a = new int[n];
        int s = 0;
        for (int i = 0; i < a.length; i++) {
            for (int j = i + k; j < a.length; j += 3) {
                s += a[j] + 1;
            }
        }
        return s;
    }

    static int accumulate(int n, int k) {
        int s = 0;
        for (int i = 0; i < n; i += k) {
            s = s * 31 + i * 7 - i * 15;
        }
        return s;
    }

    /**
     * A loop over a window of an array, its start, bound and array from the caller (len < 0:
     * null); counter holds the iteration that was running when an access failed.
     */
    static int window(int start, int n, int len) {
        int[] a = len < 0 ? null : new int[len];
        int s = 0;
        for (int i = start; i < n; i++) {
            counter = i;
            s += a[i - 1] + 3 * a[i + 2];
            a[i] = s;
        }
        return s;
    }

    /**
     * A table of widths (len < 0: null) read at a constant text's characters from start to
     * end; counter holds the iteration that was running when a read failed.
     */
    static int textWidth(int start, int end, int len) {
        int[] widths = len < 0 ? null : new int[len];
        for (int c = 0; c < len; c++) {
            widths[c] = c & 7;
        }
        int w = 0;
        for (int i = start; i < end; i++) {
            counter = i;
            w += widths["Calm sea, wind north-west; the keeper's log, page 42.".charAt(i)];
        }
        return w;
    }

    /**
     * A tile map's render loop: a row, from before the loop (len < 0: null), read at computed
     * columns that are in range; counter holds the column last tested.
     */
    static int rowWindow(int origin, int len) {
        int[] tiles = len < 0 ? null : new int[len];
        int s = 0;
        for (int x = 0; x < 15; x++) {
            int column = origin + x;
            counter = column;
            if (column >= 0 && column < 64) {
                s += tiles[column] + x;
            }
        }
        return s;
    }

    /**
     * rowWindow with the column moved by k between its test and the read, which the test then
     * no longer answers for (len < 0: a null row); counter holds the column last read or tested.
     */
    static int rowShifted(int origin, int len, int k) {
        int[] tiles = len < 0 ? null : new int[len];
        int s = 0;
        for (int x = 0; x < 15; x++) {
            int column = origin + x;
            counter = column;
            if (column >= 0 && column < 64) {
                column += k;
                counter = column;
                s += tiles[column] + x;
            }
        }
        return s;
    }

    /** The same with a constant bound and a step of two, the accesses ahead of the index. */
    static int fixedWindow(int len) {
        int[] a = new int[len];
        int s = 0;
        for (int i = 0; i < 16; i += 2) {
            counter = i;
            a[i + 3] = i;
            s = s * 3 + a[i + 1];
        }
        return s;
    }

    /**
     * Words packed from four bytes each, at an offset stepped along with the index; counter
     * holds the iteration that was running when an access failed.
     */
    static int packWords(byte[] block, int start, int n, int offset) {
        int s = 0;
        for (int i = start; i < n; i++, offset += 4) {
            counter = i;
            s = s * 31 + ((block[offset] & 0xFF) | (block[offset + 1] & 0xFF) << 8 | block[offset + 3] << 24);
        }
        return s;
    }

    /** The offset steps by three on every other turn, and is read before and after its step. */
    static int skipPack(byte[] block, int start, int n, int offset) {
        int s = 0;
        for (int i = start; i < n; i++) {
            counter = i;
            s = s * 7 + block[offset + 2];
            if ((i & 1) == 0) {
                offset += 3;
            }
            s += block[offset - 1];
        }
        return s;
    }

    /** The index steps on some turns only, so the bound does not count the turns. */
    static int lagPack(byte[] block, int start, int n, int offset) {
        int s = 0;
        counter = 0;
        for (int i = start; i < n; offset += 2) {
            counter++;
            s += block[offset];
            if (s % 3 != 0) {
                i++;
            }
        }
        return s;
    }

    /** Constants added and subtracted in a row, as `n + TILE - 1` compiles. */
    static int constantSums(int a, int b) {
        int[] x = {5, 6, 7, 8};
        return ((a + 16 - 1) / 16) ^ (b - 3 + 70000 - 1) ^ (a - 32768 - 32768 + 127) * 3
            + x[b - 7 + 9 - 3];
    }

    /** Constant indexes of an array of unknown length; counter follows the statements. */
    static int constantIndexes(int n) {
        int[] a = new int[n];
        counter = 0;
        a[3] = 7;
        counter = 1;
        a[1] = a[3] + 1;
        counter = 2;
        a[5] = a[0] + a[2];
        return a[1] + a[4] + a[5];
    }

    // A merge's shape: arrays known non-null before the loop stay known after the join of a
    // handler inside it.
    static int handlerInLoop(int[] from, int[] to, int n) {
        int sum = from[0] + to[0];
        for (int i = 0; i < n; i++) {
            int v;
            try {
                v = 100 / from[i];
            } catch (ArithmeticException e) {
                v = -1;
            }
            to[i] = v + from[i];
        }
        return sum;
    }

    // A record's key: one bounds check for b[3], the masked bytes read unsigned.
    static int byteKey(byte[] b) {
        return (b[0] << 24) | ((b[1] & 0xff) << 16) | ((b[2] & 0xff) << 8) | (b[3] & 0xff);
    }

    // A store between the reads: each read and the store keep their checks.
    static int byteReadsAroundAStore(byte[] b) {
        return b[0] + (b[1] = 5) + b[3];
    }

    static int element(int i) {
        int[] a = new int[3];
        a[1] = 5;
        return a[i];
    }

    static int longs(int a, int b) {
        long x = (long) a * b;
        long y = x + 0x100000000L;
        return (int) (y >>> 16) + (int) (x % 1000) + (x < y ? 1 : 0);
    }

    /** Indexes tested against sizes, in either form, limits fitting an immediate or not. */
    static int rangeTests(int a, int b, int c) {
        int r = 0;
        if (a >= 0 && a < 64) {
            r += 1;
        }
        if (b < 0 || b >= 70000) {
            r += 2;
        }
        if (c >= 0 && c < 70000) {
            r += 4;
        }
        int sum = 0;
        for (int x = 0; x < 15; x++) {
            int column = a + x;
            if (column < 0 || column >= 1000) {
                continue;
            }
            sum += column * (x + 1);
        }
        return r + 8 * sum;
    }

    /**
     * Longs stored into their own locals: sums, and shifts by 32 that move one word of the
     * local into the other.
     */
    static int longWords(int a, int b, int c) {
        long x = a;
        long y = (b & 0xFFFFFFFFL) + c;
        for (int i = 0; i < 3; i++) {
            x += y;
            y = x >>> 32;
            x = x << 32;
            x -= y;
            y ^= x;
        }
        return (int) x ^ (int) (x >>> 32) ^ (int) y * 31 ^ (int) (y >>> 32);
    }

    /** A word loop of a big-number product: t[j] += x * b[j], the carry kept in a long. */
    static int carryAdd(int[] t, int[] b, int x) {
        long carry = 0;
        for (int j = 0; j < 8; j++) {
            carry += (x & 0xFFFFFFFFL) * (b[j] & 0xFFFFFFFFL) + (t[j] & 0xFFFFFFFFL);
            t[j] = (int) carry;
            carry >>>= 32;
        }
        return (int) carry;
    }

    /** Long products of masked words, sign-extended ints and whole longs. */
    static int wideProducts(int a, int b, int c) {
        final long mask = 0xFFFFFFFFL;
        long ai = a & mask;
        long carry = c;
        long p = ai * (b & mask) + (c & mask) + carry;
        long q = (long) a * b - ((p >>> 32) * (long) c) + p * p;
        return (int) p ^ (int) (p >>> 32) ^ (int) (q >>> 17) ^ (int) q;
    }

    /**
     * A String's characters read in loops that keep their address in a register: below a
     * local bound (a guarded copy beside the loop as written), and at an index that cycles,
     * on the turns where k > 0 only (s may be null when it is not); then, when m >= 0, over
     * s.length() at i + m, checked against the count the loop keeps.
     */
    static int charactersKept(String s, int n, int k, int m) {
        int sum = 0;
        for (int i = 0; i < k; i++) {
            sum = sum * 31 + s.charAt(i);
        }
        int j = 0;
        for (int i = 0; i < n; i++) {
            if (k > 0) {
                sum ^= s.charAt(j) << (i & 3);
            }
            j = (j + 1) & 7;
            sum += i;
        }
        if (m >= 0) {
            for (int i = 0; i < s.length(); i++) {
                sum = sum * 7 + s.charAt(i + m);
            }
        }
        return sum;
    }

    /**
     * A constant's characters read below a local bound in a loop that keeps their address in
     * a register (a guarded copy beside the loop as written, which traps past the count).
     */
    static int constantKept(int n, int k) {
        int sum = 0;
        for (int i = 0; i < n; i++) {
            sum = sum * 31 + "harbour lights".charAt(i) + k;
        }
        return sum;
    }

    /** Loops of 32 turns (one by steps of two) and one of 33. */
    static int fewTurns(int k) {
        int s = 0;
        for (int i = 0; i < 32; i++) {
            s += i ^ k;
        }
        for (int i = 0; i < 64; i += 2) {
            s = s * 3 + i;
        }
        for (int i = -1; i < 32; i++) {
            s ^= i + k;
        }
        return s;
    }

    static int points(int x, int y) {
        Point p = new Point(x, y);
        Point q = new Point(y, x);
        return p.area() - q.x + p.y * q.sum();
    }
}
