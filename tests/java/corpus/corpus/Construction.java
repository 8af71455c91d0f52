package corpus;

/**
 * Shapes around object construction and local variables: new objects built inside conditional
 * arguments (uninitialised objects on the stack across branches), constructors that branch
 * before calling super(), inner classes that set their outer reference before super(), long
 * and double locals, wide local indexes and multi-dimensional arrays.
 */
public class Construction extends Base {
    private final int size;
    private long stamp;

    interface Source {
        int next();
    }

    class Counter implements Source {
        private int n;

        Counter(int start) {
            super();
            n = start > 0 ? start : -start;
        }

        public int next() {
            return n++ + size;
        }
    }

    Construction(int size, boolean twice) {
        super(twice ? size * 2 : size);
        this.size = size < 0 ? 0 : size;
    }

    Construction(Object o) {
        this(o == null ? 0 : o.hashCode(), o instanceof String);
    }

    static Construction pick(boolean a, int n) {
        return new Construction(a ? n : -n, n > 10 && a);
    }

    static Object nested(int n) {
        return new Construction(new Construction(n > 0 ? "pos" : null).size, n == 3 ? true : false);
    }

    static Object choose(int n) {
        Object o = n > 0 ? (Object) new Construction(n, false) : (Object) new StringBuffer();
        return o instanceof Construction ? ((Construction) o).counter(n) : o;
    }

    Source counter(int start) {
        return new Counter(start);
    }

    int drain(Source s, int times) {
        int total = 0;
        while (times-- > 0) total += s.next();
        return total;
    }

    long mix(long a, double d, int i, float f) {
        long acc = a;
        double x = d;
        for (int k = 0; k < i; k++) {
            acc += (long) (x * k) ^ (acc >>> 3);
            x = x / 2 + f;
        }
        stamp = acc;
        return acc + (long) x;
    }

    static int[][][] cube(int n) {
        int[][][] c = new int[n][n][];
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++) c[i][j] = new int[] {i, j, i * j};
        return c;
    }

    static String[][] grid(int rows) {
        String[][] g = new String[rows][2];
        g[0][0] = rows > 1 ? "many" : "one";
        return g;
    }

    static long wideLocals(long seed) {
        long l0 = seed, l1 = l0 + 1, l2 = l1 + 1, l3 = l2 + 1, l4 = l3 + 1, l5 = l4 + 1, l6 = l5 + 1,
            l7 = l6 + 1, l8 = l7 + 1, l9 = l8 + 1;
        double d0 = l0, d1 = d0 + l1, d2 = d1 + l2, d3 = d2 + l3, d4 = d3 + l4, d5 = d4 + l5,
            d6 = d5 + l6, d7 = d6 + l7, d8 = d7 + l8, d9 = d8 + l9;
        long m0 = l9 * 2, m1 = m0 + l8, m2 = m1 + l7, m3 = m2 + l6, m4 = m3 + l5, m5 = m4 + l4,
            m6 = m5 + l3, m7 = m6 + l2, m8 = m7 + l1, m9 = m8 + l0;
        long n0 = m9, n1 = n0 + m8, n2 = n1 + m7, n3 = n2 + m6, n4 = n3 + m5, n5 = n4 + m4,
            n6 = n5 + m3, n7 = n6 + m2, n8 = n7 + m1, n9 = n8 + m0;
        long o0 = n9, o1 = o0 + n8, o2 = o1 + n7, o3 = o2 + n6, o4 = o3 + n5, o5 = o4 + n4,
            o6 = o5 + n3, o7 = o6 + n2, o8 = o7 + n1, o9 = o8 + n0;
        long p0 = o9, p1 = p0 + o8, p2 = p1 + o7, p3 = p2 + o6, p4 = p3 + o5, p5 = p4 + o4,
            p6 = p5 + o3, p7 = p6 + o2, p8 = p7 + o1, p9 = p8 + o0;
        long q0 = p9, q1 = q0 + p8, q2 = q1 + p7, q3 = q2 + p6, q4 = q3 + p5, q5 = q4 + p4,
            q6 = q5 + p3, q7 = q6 + p2, q8 = q7 + p1, q9 = q8 + p0;
        long r0 = q9, r1 = r0 + q8, r2 = r1 + q7, r3 = r2 + q6, r4 = r3 + q5, r5 = r4 + q4,
            r6 = r5 + q3, r7 = r6 + q2, r8 = r7 + q1, r9 = r8 + q0;
        long s0 = r9, s1 = s0 + r8, s2 = s1 + r7, s3 = s2 + r6, s4 = s3 + r5, s5 = s4 + r4,
            s6 = s5 + r3, s7 = s6 + r2, s8 = s7 + r1, s9 = s8 + r0;
        long t0 = s9, t1 = t0 + s8, t2 = t1 + s7, t3 = t2 + s6, t4 = t3 + s5, t5 = t4 + s4,
            t6 = t5 + s3, t7 = t6 + s2, t8 = t7 + s1, t9 = t8 + s0;
        long u0 = t9, u1 = u0 + t8, u2 = u1 + t7, u3 = u2 + t6, u4 = u3 + t5, u5 = u4 + t4,
            u6 = u5 + t3, u7 = u6 + t2, u8 = u7 + t1, u9 = u8 + t0;
        long v0 = u9, v1 = v0 + u8, v2 = v1 + u7, v3 = v2 + u6, v4 = v3 + u5, v5 = v4 + u4,
            v6 = v5 + u3, v7 = v6 + u2, v8 = v7 + u1, v9 = v8 + u0;
        long w0 = v9, w1 = w0 + v8, w2 = w1 + v7, w3 = w2 + v6, w4 = w3 + v5, w5 = w4 + v4,
            w6 = w5 + v3, w7 = w6 + v2, w8 = w7 + v1, w9 = w8 + v0;
        long x0 = w9, x1 = x0 + w8, x2 = x1 + w7, x3 = x2 + w6, x4 = x3 + w5, x5 = x4 + w4,
            x6 = x5 + w3, x7 = x6 + w2, x8 = x7 + w1, x9 = x8 + w0;
        int far = (int) x9;
        far += 3;
        double dd = d9;
        dd *= 2;
        return far + (long) dd;
    }
}
