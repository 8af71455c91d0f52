package language;

import harness.Check;
import harness.Test;

/** instanceof and checkcast over classes, interfaces and arrays, and null. */
public class TypeChecks implements Test {
    interface I {
    }

    interface J extends I {
    }

    static class A {
    }

    static class B extends A implements J {
    }

    static class C extends B {
    }

    public void run() {
        Object[] values = {null, new A(), new B(), new C(), "s", new A[0], new B[1], new C[0][],
            new int[0], new I[0], new J[2], new Object[0]};
        String[] names = {"null", "A", "B", "C", "String", "A[]", "B[]", "C[][]", "int[]", "I[]",
            "J[]", "Object[]"};
        // one column per type: Object, A, B, C, I, J, A[], B[], I[], Object[], Object[][], int[]
        String[] expected = {
            "000000000000",
            "110000000000",
            "111011000000",
            "111111000000",
            "100000000000",
            "100000100100",
            "100000111100",
            "100000000110",
            "100000000001",
            "100000001100",
            "100000001100",
            "100000000100",
        };
        for (int i = 0; i < values.length; i++) {
            Object v = values[i];
            boolean[] is = {v instanceof Object, v instanceof A, v instanceof B, v instanceof C,
                v instanceof I, v instanceof J, v instanceof A[], v instanceof B[],
                v instanceof I[], v instanceof Object[], v instanceof Object[][],
                v instanceof int[]};
            StringBuffer row = new StringBuffer();
            for (int k = 0; k < is.length; k++) {
                row.append(is[k] ? '1' : '0');
            }
            Check.equal("instanceof of " + names[i], expected[i], row.toString());
            for (int k = 0; k < is.length; k++) {
                boolean cast = casts(v, k);
                // a cast succeeds where instanceof holds, and always for null
                Check.that(cast == (is[k] || v == null), "cast of " + names[i] + " to column " + k);
            }
        }
    }

    private static boolean casts(Object v, int type) {
        try {
            Object r;
            switch (type) {
            case 0: r = (Object) v; break;
            case 1: r = (A) v; break;
            case 2: r = (B) v; break;
            case 3: r = (C) v; break;
            case 4: r = (I) v; break;
            case 5: r = (J) v; break;
            case 6: r = (A[]) v; break;
            case 7: r = (B[]) v; break;
            case 8: r = (I[]) v; break;
            case 9: r = (Object[]) v; break;
            case 10: r = (Object[][]) v; break;
            default: r = (int[]) v; break;
            }
            return r == v;
        } catch (ClassCastException e) {
            return false;
        }
    }
}
