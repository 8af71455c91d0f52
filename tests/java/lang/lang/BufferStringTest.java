package lang;

import harness.Check;
import harness.Test;

/**
 * Strings read out of a reused buffer (one that moved off an array its strings shared: a line
 * built, read out and cleared again and again), whose short contents get an array of their
 * own: counts from empty to past the longest copied at and far below the capacity, odd and
 * even tails, characters left past a shortened count, surrogates, strings kept while the
 * buffer is written again, strings taken around collections, and a buffer another thread
 * rewrites under its lock, yielding halfway, while this one reads it out.
 */
public class BufferStringTest implements Test {
    static final String PATTERN = "abcdefghij\ud83d\ude00KLMNOPQRSTU\u00e9\uffff\u0000 0123456789\udbff\udfff";

    public void run() throws InterruptedException {
        counts();
        shortened();
        kept();
        collected();
        rewritten();
    }

    /** n characters of the pattern from position seed on. */
    static String text(int n, int seed) {
        char[] chars = new char[n];
        for (int i = 0; i < n; i++) {
            chars[i] = PATTERN.charAt((i + seed) % PATTERN.length());
        }
        return new String(chars);
    }

    /** A buffer whose next short strings are copies: it moved off the array a string shared. */
    static StringBuffer reused(int capacity) {
        StringBuffer b = new StringBuffer(capacity);
        b.append("shared");
        b.toString();
        b.setLength(0);
        return b;
    }

    static void check(String what, String expected, String actual) {
        Check.equal(what, expected, actual);
        Check.equal(what + ": length", expected.length(), actual.length());
        Check.equal(what + ": hash", expected.hashCode(), actual.hashCode());
    }

    static void counts() {
        int[] lengths = {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 15, 16, 17, 31, 32, 33, 100, 255, 256, 257, 300};
        for (int i = 0; i < lengths.length; i++) {
            int n = lengths[i];
            int[] capacities = {n, n + 1, 4 * n + 40};
            for (int c = 0; c < capacities.length; c++) {
                String what = n + " characters in a capacity of " + capacities[c];
                StringBuffer b = reused(capacities[c]);
                String expected = text(n, i);
                b.append(expected);
                String s = b.toString();
                check(what, expected, s);
                check(what + ", read again", expected, b.toString());
                b.append('!');
                check(what + ", one appended", expected + "!", b.toString());
                check(what + ", the first string after", expected, s);
            }
        }
    }

    /** A shorter count leaves characters past it in the array; a longer one brings zeros. */
    static void shortened() {
        String full = text(40, 3);
        StringBuffer b = reused(64);
        for (int n = 40; n >= 0; n -= 3) {
            b.setLength(0);
            b.append(full);
            b.setLength(n);
            check("40 characters shortened to " + n, full.substring(0, n), b.toString());
            b.setLength(n + 3);
            check("then lengthened by 3", full.substring(0, n) + "\0\0\0", b.toString());
        }
    }

    /**
     * Strings taken from a buffer keep their text however it is written after: copies of a
     * reused buffer, a string that shares a fresh buffer's array before appends and a write
     * below it, and a long one that shares a reused buffer's array.
     */
    static void kept() {
        String[] taken = new String[8];
        StringBuffer b = reused(16);
        b.append("line one");
        taken[0] = b.toString();
        b.setCharAt(0, 'L');
        taken[1] = b.toString();
        b.setLength(4);
        b.append(" two");
        taken[2] = b.toString();
        b.reverse();
        taken[3] = b.toString();
        String longer = text(400, 5);
        b.setLength(0);
        b.append(longer);
        taken[4] = b.toString();
        b.setLength(1);
        b.append('#');
        taken[5] = b.toString();

        StringBuffer fresh = new StringBuffer();
        fresh.append("first");
        taken[6] = fresh.toString();
        fresh.append(" and more");
        fresh.setCharAt(0, 'F');
        taken[7] = fresh.toString();
        fresh.setLength(0);
        fresh.append("gone");

        String[] expected = {"line one", "Line one", "Line two", "owt eniL", longer,
                             longer.substring(0, 1) + "#", "first", "First and more"};
        for (int i = 0; i < expected.length; i++) {
            check("string " + i + " after the writes that followed it", expected[i], taken[i]);
        }
        check("the buffers' own texts", longer.substring(0, 1) + "# gone", b + " " + fresh);
    }

    /**
     * Lines read out between allocations and collections, kept, then checked: a line the
     * collector meets half made must come out whole, and the buffer, grown past a collection,
     * is read where it lies now.
     */
    static void collected() {
        StringBuffer b = reused(8);
        String[] lines = new String[240];
        Object[] litter = new Object[16];
        for (int i = 0; i < lines.length; i++) {
            b.setLength(0);
            int n = i % 61;
            for (int k = 0; k < n; k++) {
                b.append(PATTERN.charAt((k + i) % PATTERN.length()));
            }
            litter[i % litter.length] = new int[(i * 7) % 300];
            if (i % 40 == 39) {
                System.gc();
                b.append(text(200, i));
                b.setLength(n);
            }
            lines[i] = b.toString();
        }
        for (int i = 0; i < lines.length; i++) {
            check("line " + i + " after later collections", text(i % 61, i), lines[i]);
        }
    }

    /** The line of length n (at least 1): n - 1 characters of the pattern and '$'. */
    static String line(int n) {
        return text(n - 1, n) + "$";
    }

    /**
     * Another thread rewrites the buffer line after line, each under the buffer's lock, and
     * gives way halfway through; this one reads it out meanwhile. Every string must be a whole
     * line: none taken while the writer held the lock, none that later writes change.
     */
    static void rewritten() throws InterruptedException {
        final StringBuffer b = reused(64);
        b.append(line(20));
        final boolean[] done = new boolean[1];
        Thread writer = new Thread() {
            public void run() {
                for (int round = 0; round < 120; round++) {
                    int n = 20 + round % 41;
                    String next = line(n);
                    synchronized (b) {
                        b.setLength(0);
                        for (int k = 0; k < n; k++) {
                            b.append(next.charAt(k));
                            if (k == n / 2) {
                                Thread.yield();
                            }
                        }
                    }
                    Thread.yield();
                }
                synchronized (done) {
                    done[0] = true;
                }
            }
        };
        writer.start();
        String[] taken = new String[2000];
        int reads = 0;
        int broken = 0;
        String firstBroken = null;
        while (true) {
            synchronized (done) {
                if (done[0]) {
                    break;
                }
            }
            String s = b.toString();
            if (reads < taken.length) {
                taken[reads] = s;
            }
            reads++;
            if (s.length() == 0 || !s.equals(line(s.length()))) {
                broken++;
                if (firstBroken == null) {
                    firstBroken = s;
                }
            }
            Thread.yield();
        }
        writer.join();
        Check.equal("strings read while another thread rewrote the buffer that were no whole line"
                + (firstBroken == null ? "" : " (first: " + firstBroken + ")"), 0, broken);
        int changed = 0;
        for (int i = 0; i < reads && i < taken.length; i++) {
            if (!taken[i].equals(line(taken[i].length()))) {
                changed++;
            }
        }
        Check.equal("strings read meanwhile that changed later", 0, changed);
        check("the last line", line(20 + 119 % 41), b.toString());
    }
}
