package language;

import harness.Check;
import harness.Test;

/** Exception tables at work: nested try/catch/finally, the traps of null, bounds, division,
 * casts and array stores, rethrows, finally blocks on every way out, synchronized methods. */
public class Exceptions implements Test {
    static class Failure extends RuntimeException {
        final int code;

        Failure(int code) {
            this.code = code;
        }
    }

    private final StringBuffer log = new StringBuffer();
    private int[] field;

    public void run() {
        traps();
        nesting();
        finallyPaths();
        synchronizedUnwinding();
    }

    private void traps() {
        Object[] strings = new String[1];
        int zero = 0;
        Object text = "x";
        Exceptions nothing = null;
        String[] expected = {
            "java.lang.NullPointerException", "java.lang.NullPointerException",
            "java.lang.NullPointerException", "java.lang.NullPointerException",
            "java.lang.ArrayIndexOutOfBoundsException",
            "java.lang.ArrayIndexOutOfBoundsException", "java.lang.ArithmeticException",
            "java.lang.ClassCastException", "java.lang.ArrayStoreException",
            "java.lang.NegativeArraySizeException", "java.lang.NullPointerException",
        };
        for (int i = 0; i < expected.length; i++) {
            try {
                switch (i) {
                case 0: nothing.log.append('x'); break;
                case 1: field[0] = 1; break;
                case 2: nothing.run(); break;
                case 3: Check.equal("unreached", 0, field.length); break;
                case 4: strings[1] = "y"; break;
                case 5: strings[-1] = "y"; break;
                case 6: Check.equal("unreached", 0, 5 / zero); break;
                case 7: Check.equal("unreached", null, (Integer) text); break;
                case 8: strings[0] = new Object(); break;
                case 9: Check.equal("unreached", 0, new int[zero - 1].length); break;
                default: throw null;
                }
                Check.fail("trap #" + i + " did not throw");
            } catch (RuntimeException e) {
                Check.equal("trap #" + i, expected[i], e.getClass().getName());
            }
        }
        Check.equal("failed store leaves the element", null, strings[0]);
    }

    private void nesting() {
        log.setLength(0);
        try {
            try {
                try {
                    log.append('a');
                    throw new Failure(1);
                } catch (IllegalStateException e) {
                    log.append('X');
                } finally {
                    log.append('b');
                }
            } catch (Failure e) {
                log.append('c').append(e.code);
                try {
                    throw new Failure(2);
                } catch (Failure inner) {
                    log.append('d').append(inner.code);
                }
                throw new Failure(3);
            } finally {
                log.append('e');
            }
        } catch (Throwable t) {
            log.append('f').append(((Failure) t).code);
        }
        Check.equal("nested order", "abc1d2ef3", log.toString());
    }

    private int returning(int how) {
        try {
            log.append('t');
            if (how == 0) {
                return 1;
            }
            if (how == 1) {
                throw new Failure(9);
            }
        } finally {
            log.append('f');
            if (how == 2) {
                return 3; // a return in finally replaces the normal one
            }
        }
        return 2;
    }

    private void finallyPaths() {
        log.setLength(0);
        Check.equal("return through finally", 1, returning(0));
        try {
            returning(1);
            Check.fail("exception lost in finally");
        } catch (Failure e) {
            Check.equal("code", 9, e.code);
        }
        Check.equal("return replaced in finally", 3, returning(2));
        Check.equal("finally on every path", "tftftf", log.toString());
        int loops = 0;
        for (int i = 0; i < 5; i++) {
            try {
                if (i == 1) {
                    continue;
                }
                if (i == 3) {
                    break;
                }
            } finally {
                loops++;
            }
        }
        Check.equal("finally on continue and break", 4, loops);
    }

    private synchronized void lockedThrow(int depth) {
        if (depth == 0) {
            throw new Failure(depth);
        }
        synchronized (log) {
            lockedThrow(depth - 1);
        }
    }

    private void synchronizedUnwinding() {
        for (int round = 0; round < 3; round++) {
            try {
                lockedThrow(4);
            } catch (Failure e) {
                log.append(round);
            }
        }
        // unwinding through synchronized frames left both monitors usable
        synchronized (this) {
            synchronized (log) {
                log.notify();
            }
            notifyAll();
        }
        Check.equal("rounds", "012", log.toString().substring(log.length() - 3));
    }
}
