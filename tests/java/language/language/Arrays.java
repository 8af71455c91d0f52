package language;

import harness.Check;
import harness.Test;

/** Arrays of every element type: defaults, stores with narrowing, lengths,
 * multi-dimensional creation, copies, covariance and store checks. */
public class Arrays implements Test {
    /** The array under its static type Object[], so only the run-time store check sees more. */
    private static Object[] widened(Object[] array) {
        return array;
    }

    public void run() {
        int n = 3;
        boolean[] z = new boolean[n];
        byte[] b = new byte[n];
        char[] c = new char[n];
        short[] s = new short[n];
        int[] i = new int[n];
        long[] j = new long[n];
        float[] f = new float[n];
        double[] d = new double[n];
        Object[] o = new Object[n];
        Check.that(!z[2] && b[2] == 0 && c[2] == 0 && s[2] == 0 && i[2] == 0 && j[2] == 0
                && f[2] == 0 && d[2] == 0 && o[2] == null, "zero defaults");
        int big = 0x12345678;
        z[1] = true;
        b[1] = (byte) big;
        c[1] = (char) big;
        s[1] = (short) big;
        i[1] = big;
        j[1] = (long) big << 20;
        f[1] = big;
        d[1] = big * 3.0;
        o[1] = c;
        Check.that(z[1] && !z[0] && !z[2], "boolean element");
        Check.equal("byte element", 0x78, b[1]);
        Check.equal("char element", 0x5678, c[1]);
        Check.equal("short element", 0x5678, s[1]);
        Check.equal("int element", big, i[1]);
        Check.equal("long element", 0x12345678L << 20, j[1]);
        Check.that(f[1] == 305419904.0f && d[1] == 916259688.0, "floating elements");
        Check.that(o[1] == c, "reference element");
        Check.equal("neighbours untouched", 0, b[0] + b[2] + c[0] + c[2] + s[0] + s[2] + i[0]
                + i[2]);
        Check.equal("long neighbours", 0L, j[0] | j[2]);
        b[2] = -1;
        Check.equal("byte sign", -1, b[2]);
        c[2] = (char) -1;
        Check.equal("char no sign", 0xffff, c[2]);

        int[][][] cube = new int[2][3][4];
        cube[1][2][3] = 7;
        Check.equal("cube lengths", 2 * 100 + 3 * 10 + 4, cube.length * 100
                + cube[1].length * 10 + cube[1][2].length);
        Check.that(cube[0][0] != cube[0][1] && cube[0] != cube[1], "distinct sub-arrays");
        Check.equal("cube element", 7, cube[1][2][3]);
        long[][] partial = new long[2][];
        Check.that(partial[0] == null && partial[1] == null, "unfilled dimension");
        partial[1] = new long[] {1, 2};
        Check.equal("filled later", 2L, partial[1][1]);
        char[][] empty = new char[0][5];
        Check.equal("empty outer", 0, empty.length);

        int[] copy = new int[6];
        int[] source = {1, 2, 3, 4, 5, 6};
        System.arraycopy(source, 1, copy, 2, 3);
        Check.equal("copy", 0 + 0 + 2 + 3 + 4 + 0, copy[0] + copy[1] + copy[2] + copy[3]
                + copy[4] + copy[5]);
        System.arraycopy(source, 0, source, 1, 5);
        Check.equal("overlapping copy", 12345, source[1] * 10000 + source[2] * 1000
                + source[3] * 100 + source[4] * 10 + source[5]);

        Object[] strings = new String[2];
        Object[] objects = new Object[2];
        Check.that(strings instanceof String[] && !(objects instanceof String[]), "covariance");
        objects[0] = "s";
        strings[0] = "t";
        try {
            strings[1] = new StringBuffer();
            Check.fail("store of a StringBuffer into a String[]");
        } catch (ArrayStoreException e) {
            Check.equal("after the failed store", null, strings[1]);
        }
        String[][] nested = new String[1][1];
        Object[] outer = widened(nested);
        try {
            outer[0] = new Object[1];
            Check.fail("store of an Object[] into a String[][]");
        } catch (ArrayStoreException e) {
            Check.that(nested[0].length == 1, "after the failed store of an array");
        }
        outer[0] = new String[3];
        Check.equal("store of a String[]", 3, nested[0].length);
        outer[0] = null;
        Check.that(nested[0] == null, "store of null");
        objects[1] = new Object();
        strings[0] = null;
        try {
            System.arraycopy(objects, 0, strings, 0, 2);
            Check.fail("copy of an Object into a String[]");
        } catch (ArrayStoreException e) {
            Check.equal("elements before the mismatch copied", "s", strings[0]);
            Check.equal("the mismatch not", null, strings[1]);
        }
    }
}
