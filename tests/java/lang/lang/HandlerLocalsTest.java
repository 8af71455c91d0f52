package lang;

import harness.Check;
import harness.Test;

/**
 * Handlers that read the locals their range left: a local known non-null at the range's start
 * and made null inside it before the throw, null at the start and made non-null inside, kept
 * non-null throughout (a merge loop whose comparison may throw), a handler reached from an
 * inner handler's code and one reached from a call that throws, each against what Java does
 * (the handler's own null dereference throws where the local is null).
 */
public class HandlerLocalsTest implements Test {
    public void run() throws Throwable {
        int[] some = {4, 0, 2};
        Check.equal("made null in the range", "NullPointerException", madeNullInRange(some, true));
        Check.equal("kept in the range", "caught 3", madeNullInRange(some, false));
        Check.equal("made non-null in the range", "caught 3", madeNonNullInRange(null, some));
        Check.equal("null at the throw", "NullPointerException", madeNonNullInRange(null, null));
        Check.equal("a loop with a handler", 142, merged(some, new int[3]));
        Check.equal("from an inner handler", "outer NullPointerException", nested(some, true));
        Check.equal("from an inner handler, kept", "outer 3", nested(some, false));
        Check.equal("from a call", "NullPointerException", fromCall(some));
    }

    static String madeNullInRange(int[] a, boolean clear) {
        int[] b = a;
        try {
            int x = b[0];
            if (clear) {
                b = null;
            }
            x += 10 / (clear ? 0 : x - 4);
            return "none " + x;
        } catch (ArithmeticException e) {
            try {
                return "caught " + b.length;
            } catch (NullPointerException n) {
                return "NullPointerException";
            }
        }
    }

    static String madeNonNullInRange(int[] a, int[] later) {
        int[] b = a;
        try {
            b = later;
            int zero = 0;
            return "none " + (1 / zero);
        } catch (ArithmeticException e) {
            try {
                return "caught " + b.length;
            } catch (NullPointerException n) {
                return "NullPointerException";
            }
        }
    }

    // The shape of the sort's merge: the arrays known before the loop, a division that may
    // throw in the handler's range, both read again after the join.
    static int merged(int[] from, int[] to) {
        int sum = from[0] + to[0];
        for (int i = 0; i < from.length; i++) {
            int v;
            try {
                v = 100 / from[i];
            } catch (ArithmeticException e) {
                v = -1;
            }
            to[i] = v;
            sum += v + from[i] + to.length;
        }
        return sum + to[1] + to[2];
    }

    static String nested(int[] a, boolean clear) {
        int[] b = a;
        try {
            try {
                int zero = b[1];
                return "none " + (1 / zero);
            } catch (ArithmeticException e) {
                if (clear) {
                    b = null;
                }
                return "inner " + b[3];
            }
        } catch (RuntimeException e) {
            try {
                return "outer " + b.length;
            } catch (NullPointerException n) {
                return "outer NullPointerException";
            }
        }
    }

    static int[] cleared;

    static int clearAndThrow() {
        throw new IllegalStateException();
    }

    static String fromCall(int[] a) {
        int[] b = a;
        int n = b.length;
        try {
            b = cleared;
            n += clearAndThrow();
            return "none " + n;
        } catch (IllegalStateException e) {
            try {
                return "caught " + b.length;
            } catch (NullPointerException x) {
                return "NullPointerException";
            }
        }
    }
}
