package corpus;

/** Arrays of every element type, multi-dimensional arrays and the stack shapes of array updates. */
public class Arrays {
    static long sum() {
        boolean[] z = new boolean[2];
        byte[] b = new byte[2];
        char[] c = new char[2];
        short[] s = new short[2];
        int[] i = new int[2];
        long[] j = new long[2];
        float[] f = new float[2];
        double[] d = new double[2];
        Object[] o = new Object[2];
        z[0] = true;
        b[0] = 1;
        c[0] = 'c';
        s[0] = 2;
        i[0] = 3;
        j[0] = 4L;
        f[0] = 5f;
        d[0] = 6.0;
        o[0] = z;
        i[1]++;
        j[1]++;
        int k = i[0]++;
        long m = j[0]--;
        long total = (z[0] ? 1 : 0) + b[0] + c[0] + s[0] + i[0] + j[0] + (long) f[0] + (long) d[0];
        return total + k + m + o.length;
    }

    static int[][] grid(int n) {
        int[][] g = new int[n][n + 1];
        long[][][] cube = new long[2][3][];
        String[][] names = new String[n][];
        names[0] = new String[] { "a", "b" };
        cube[1][2] = new long[4];
        g[0][1] = names[0].length + (int) cube[1][2][3];
        return g;
    }

    static Object[] copy(Object[] from) {
        Object[] to = new Object[from.length];
        for (int i = 0; i < from.length; i++) {
            to[i] = from[i];
        }
        return to;
    }
}
