package snippets;

/** Methods whose compiled shape the tests look at. */
public class Shapes {
    /** A String's characters over a window, a constant's beside them, and over its length. */
    static int charSum(String s, int start, int end) {
        int sum = 0;
        for (int i = start; i < end; i++) {
            sum = sum * 31 + s.charAt(i) + "harbour lights".charAt(i + 1);
        }
        for (int i = 0; i < s.length(); i++) {
            sum += s.charAt(i);
        }
        return sum;
    }

    static int minimum(int a, int b) {
        return a < b ? a : b;
    }

    static int referenceKept(int[] row, int n) {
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

    static int twoFields(Point p) {
        return p.x + p.y;
    }

    static int twoFieldsAcrossBranch(Point p, int k) {
        int a = p.x;
        if (k > 0) {
            a++;
        }
        return a + p.y;
    }

    static int twoFieldsAfterStore(Point p, Point q, int k) {
        int a = p.x;
        if (k > 0) {
            p = q;
        }
        return a + p.y;
    }

    static int checkedBeforeLoop(int[] a, int n) {
        int s = a.length;
        for (int i = 0; i < n; i++) {
            s += a[i & 3];
        }
        return s;
    }

    static int testedInLoop(int[] a) {
        int s = 0;
        for (int i = 0; i < a.length; i++) {
            s += a[i];
        }
        return s;
    }

    /** Two new arrays swapped through a third local every round: all stay non-null. */
    static int swapped(int n) {
        int[] a = new int[4];
        int[] b = new int[5];
        int s = 0;
        for (int r = 0; r < n; r++) {
            s += a.length * 10 + b.length;
            int[] t = a;
            a = b;
            b = t;
        }
        return s;
    }

    /** A copy of an argument, which may be null: it keeps its check. */
    static int copied(int[] p, int n) {
        int s = 0;
        for (int r = 0; r < n; r++) {
            int[] q = p;
            s += q.length;
        }
        return s;
    }

    /** Four argument words leave a frameless method one scratch register: too few here. */
    static int fourWords(int a, int b, int c, int d) {
        return (a + b) * (c - d) + (a ^ d);
    }

    /**
     * An operand stack deeper than the callee registers the locals leave it, whose entries
     * all stay in scratch registers: no home in memory is needed.
     */
    static int deep(Point p, int b) {
        int a = p.x;
        return a * (b + a * (b + a * (b + a * (b + a))));
    }

    /** Values computed below a call's argument go to their homes, the sixth one in memory. */
    static int spilled(int a) {
        return a * 3 + (a * 5 + (a * 7 + (a * 9 + (a * 11 + (a * 13 + twice(a))))));
    }

    static int twice(int a) {
        return a + a;
    }

    static int testedForNull(Point p) {
        return p != null ? p.x : 0;
    }

    static int keptAcrossCall(int a) {
        return a * 31 + Snippets.add(a, 1);
    }

    static int sameElement(int[] a, int i) {
        return a[i] + a[i];
    }

    static int initialised(int k) {
        int[] a = {k, k, k, k};
        return a.length;
    }

    /** Literals and nulls into arrays made here, of String and Object: no store check. */
    static Object[] tables() {
        String[] names = {"first", null, "third"};
        Object[] any = {"one", names, null};
        return any;
    }

    /** Stores whose class the code cannot know: each keeps its store check. */
    static void storesChecked(Object[] given, Point[] points, Point p) {
        given[0] = "given";
        Object[] made = {p, "x"};
        points[0] = p;
        made[1] = made;
    }

    static int keepsLocals(Point p, int[] a) {
        int s = Snippets.add(p.x, 1);
        return s + a.length;
    }

    static Point made() {
        return new Point(Snippets.add(1, 2), 3);
    }

    static int usesGone() {
        return Gone.value;
    }

    static int makesGone(Object o, int k) {
        Object[] a = new Gone[k];
        return o instanceof Gone ? 1 : a.length;
    }

    static int runs(int k) {
        switch (k) {
            case -100: return 1;
            case 1: return 2;
            case 2: return 3;
            case 3: return 4;
            case 4: return 5;
            case 5: return 6;
            case 1000: return 7;
            case 5000: return 8;
            default: return 0;
        }
    }

    static synchronized Object locked(Object o) {
        return o;
    }

    // b checked before the loop: the guard tests its lock once for the copy of few turns.
    static int appendChecked(String s, StringBuffer b) {
        b.length();
        for (int i = 0; i < s.length(); i++) {
            b.append(s.charAt(i));
        }
        return 0;
    }

    // b not known non-null where the loop starts: every copy tests its lock.
    static int appendUnchecked(String s, StringBuffer b) {
        for (int i = 0; i < s.length(); i++) {
            b.append(s.charAt(i));
        }
        return 0;
    }

    // The first search runs once (the leaf), the one in the loop in place.
    static int spaces(String s) {
        int n = 0;
        for (int at = s.indexOf(' ', 0); at >= 0; at = s.indexOf(' ', at + 1)) {
            n++;
        }
        return n;
    }

    // Five searches in a loop: the first four in place, the fifth calls the leaf.
    static int fiveSearches(String s, int n) {
        int sum = 0;
        for (int i = 0; i < n; i++) {
            sum += s.indexOf('a', i) + s.indexOf('b', i) + s.indexOf('c', i) + s.indexOf('d', i)
                    + s.indexOf('e', i);
        }
        return sum;
    }
}

class Gone {
    static int value;
}
