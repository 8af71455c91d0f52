package com.vorx.crypto;

/**
 * What modular exponentiation keeps of an odd modulus m of n words (R = 2^(32 n)):
 * R mod m, R^2 mod m and m' = -m^-1 mod 2^32, with the products and reduction over them.
 */
final class MontgomeryContext {
    private static final long MASK = BigMagnitude.MASK;

    final int[] modulus;
    final int n;
    final int[] rModM;
    final int[] r2ModM;
    final long mPrime;

    MontgomeryContext(BigInt m) {
        modulus = m.words;
        n = modulus.length;
        int x = 1;
        for (int i = 0; i < 31; i++) {
            x = x * x * modulus[0];
        }
        mPrime = (1L << 32) - (x & MASK);
        int[] r = new int[n + 1];
        r[n] = 1;
        rModM = padded(new BigInt(r).mod(m).words);
        int[] r2 = new int[2 * n + 1];
        r2[2 * n] = 1;
        r2ModM = padded(new BigInt(r2).mod(m).words);
    }

    /** A value as n words, zero-extended. */
    int[] padded(int[] words) {
        int[] out = new int[n];
        System.arraycopy(words, 0, out, 0, words.length);
        return out;
    }

    /** out = a * b / R mod m; t is scratch of 2n + 1 words. */
    void multiply(int[] a, int[] b, int[] out, int[] t) {
        int n = this.n;
        for (int i = 0; i < t.length; i++) {
            t[i] = 0;
        }
        for (int i = 0; i < n; i++) {
            int ai = a[i];
            if (ai != 0) {
                t[i + n] = multiplyAdd(t, i, b, 0, n, ai);
            }
        }
        reduce(t, out);
    }

    /**
     * t[at + k] += x * b[from + k] for from + k below to, carried upwards; answers the carry
     * out of the last word. The words of t and b are taken unsigned. The carry never passes
     * 64 bits: x * b + t + carry is at most (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1. The
     * index and its bound are locals the loop does not store, so the compiler checks the two
     * arrays once before the loop rather than at every word.
     */
    private static int multiplyAdd(int[] t, int at, int[] b, int from, int to, int x) {
        long carry = 0;
        for (int j = from; j < to; j++, at++) {
            carry += (x & MASK) * (b[j] & MASK) + (t[at] & MASK);
            t[at] = (int) carry;
            carry >>>= 32;
        }
        return (int) carry;
    }

    /** out = a * a / R mod m, with each cross product computed once. */
    void square(int[] a, int[] out, int[] t) {
        int n = this.n;
        for (int i = 0; i < t.length; i++) {
            t[i] = 0;
        }
        for (int i = 0; i < n; i++) {
            t[i + n] = multiplyAdd(t, 2 * i + 1, a, i + 1, n, a[i]);
        }
        int top = 0;
        for (int i = 0; i < 2 * n; i++) {
            int w = t[i];
            t[i] = (w << 1) | top;
            top = w >>> 31;
        }
        long carry = 0;
        for (int i = 0; i < n; i++) {
            long ai = a[i] & MASK;
            long p = ai * ai;
            long s = (t[2 * i] & MASK) + (p & MASK) + carry;
            t[2 * i] = (int) s;
            s = (t[2 * i + 1] & MASK) + (p >>> 32) + (s >>> 32);
            t[2 * i + 1] = (int) s;
            carry = s >>> 32;
        }
        reduce(t, out);
    }

    /** Word-by-word reduction of the 2n-word product t into out (n words, below m). */
    private void reduce(int[] t, int[] out) {
        int n = this.n;
        int[] modulus = this.modulus;
        t[2 * n] = 0;
        for (int i = 0; i < n; i++) {
            int u = (int) (t[i] * mPrime);
            long carry = multiplyAdd(t, i, modulus, 0, n, u) & MASK;
            for (int k = i + n; carry != 0 && k <= 2 * n; k++) {
                long s = (t[k] & MASK) + carry;
                t[k] = (int) s;
                carry = s >>> 32;
            }
        }
        if (t[2 * n] != 0 || !below(t, n)) {
            long borrow = 0;
            for (int j = 0; j < n; j++) {
                long s = (t[n + j] & MASK) - (modulus[j] & MASK) - borrow;
                out[j] = (int) s;
                borrow = s >>> 63;
            }
        } else {
            System.arraycopy(t, n, out, 0, n);
        }
    }

    /** True when the n words of t from offset are below the modulus. */
    private boolean below(int[] t, int offset) {
        for (int j = n - 1; j >= 0; j--) {
            long a = t[offset + j] & MASK;
            long b = modulus[j] & MASK;
            if (a != b) {
                return a < b;
            }
        }
        return false;
    }
}
