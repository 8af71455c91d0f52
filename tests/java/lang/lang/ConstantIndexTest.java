package lang;

import harness.Check;
import harness.Test;

/**
 * Element reads at constant indexes of one array, as a record's key is read (b[0] .. b[3],
 * masked and shifted), against every array length up to past the last index: the value or
 * the exception, and what ran before it (a counter, an element stored, a call made). Beside
 * the plain reads, the shapes whose reads are not all pure between the first and the last:
 * an index past the end at each place and in any order, a null array, the array reassigned
 * in the expression or by a call, a field's array changed by a call between its reads, an
 * index from a variable or a negative one, a store, a division, another array's read and a
 * call that throws between the reads, a handler around the later reads, and int, char and
 * long elements.
 */
public class ConstantIndexTest implements Test {
    static int counter;
    static byte[] field;

    public void run() throws Throwable {
        for (int n = 0; n <= 6; n++) {
            final byte[] b = new byte[n];
            for (int i = 0; i < n; i++) {
                b[i] = (byte) (0xF1 - 0x22 * i);
            }
            String in = " of length " + n;
            Check.equal("a key" + in, n < 4 ? "AIOOBE" : "f1cfad8b", outcome(new Shape() {
                int run() {
                    return key(b);
                }
            }));
            Check.equal("bytes and signed bytes" + in, n < 4 ? "AIOOBE" : "158", outcome(new Shape() {
                int run() {
                    return b[0] + (b[1] & 0xff) - b[2] + b[3];
                }
            }));
            // Narrowed again after the mask: the byte's sign comes back.
            Check.equal("masked bytes narrowed" + in, n < 2 ? "AIOOBE" : "-48759", outcome(new Shape() {
                int run() {
                    return (byte) (b[1] & 0xff) * 1000 + (short) (b[0] & 0xff);
                }
            }));
            Check.equal("the highest index first" + in, n < 4 ? "AIOOBE" : "-264", outcome(new Shape() {
                int run() {
                    return b[3] + b[1] + b[0] + b[2];
                }
            }));
            // The statement that traps is the first with an index at or past the length.
            Check.equal("statements between the reads" + in,
                    n < 3 ? "AIOOBE at 0" : n < 6 ? "AIOOBE at 1" : "none at 2", progress(b));
            Check.equal("an index from a variable between" + in,
                    n < 4 ? "AIOOBE" : "-264", outcome(new Shape() {
                int run() {
                    int three = 3;
                    return b[0] + b[three] + b[1] + b[2];
                }
            }));
            Check.equal("an element stored between" + in, storedBetweenJava(n), storedBetween(b, n));
            Check.equal("a call between" + in, n < 1 ? "AIOOBE 0" : n < 4 ? "AIOOBE 1" : "none -132",
                    callBetween(b));
            Check.equal("a call that throws between" + in,
                    n < 1 ? "AIOOBE" : "IllegalStateException", outcome(new Shape() {
                int run() {
                    return b[0] + thrower() + b[5];
                }
            }));
            Check.equal("a division by zero between" + in,
                    n < 1 ? "AIOOBE" : "ArithmeticException", outcome(new Shape() {
                int run() {
                    int zero = 0;
                    return b[0] + 7 / zero + b[5];
                }
            }));
            Check.equal("a null array read between" + in,
                    n < 1 ? "AIOOBE" : "NullPointerException", outcome(new Shape() {
                int run() {
                    byte[] none = null;
                    return b[0] + none[0] + b[5];
                }
            }));
            Check.equal("a negative index after" + in, "AIOOBE", outcome(new Shape() {
                int run() {
                    return b[1] + b[-1] + b[0];
                }
            }));
            Check.equal("the array reassigned in the expression" + in,
                    n < 1 ? "AIOOBE" : "-8", reassigned(b, new byte[] {1, 2, 3, 4}));
            field = b;
            Check.equal("a field's array changed by a call between" + in,
                    n < 1 ? "AIOOBE 0" : "AIOOBE 1", fieldChanged());
            field = b;
            Check.equal("a local's array kept across the call" + in,
                    n < 4 ? "AIOOBE" : "-132", outcome(new Shape() {
                int run() {
                    byte[] local = field;
                    return local[0] + shrinkField() + local[3];
                }
            }));
            Check.equal("a handler around the later reads" + in, n < 1 ? "AIOOBE outside"
                    : n < 4 ? "AIOOBE inside -15" : "none -264", handled(b));
            Check.equal("ints, chars and longs" + in, n < 3 ? "AIOOBE" : "6", outcome(new Shape() {
                int run() {
                    int[] ints = new int[b.length];
                    char[] chars = new char[b.length];
                    long[] longs = new long[b.length];
                    for (int i = 0; i < b.length; i++) {
                        ints[i] = i;
                        chars[i] = (char) i;
                        longs[i] = i;
                    }
                    return ints[0] + ints[2] + chars[1] + chars[2] + (int) longs[1] + (int) longs[0];
                }
            }));
        }
        Check.equal("a null array", "NullPointerException", outcome(new Shape() {
            int run() {
                return key(null);
            }
        }));
    }

    abstract static class Shape {
        abstract int run();
    }

    /** The shape's result in hex for a key, in decimal else, or the exception it threw. */
    static String outcome(Shape shape) {
        try {
            int value = shape.run();
            return value > 0xFFFF || value < -0xFFFF ? Integer.toHexString(value) : String.valueOf(value);
        } catch (ArrayIndexOutOfBoundsException e) {
            return "AIOOBE";
        } catch (RuntimeException e) {
            return e.getClass().getName().substring(e.getClass().getName().lastIndexOf('.') + 1);
        }
    }

    static int key(byte[] record) {
        return (record[0] << 24) | ((record[1] & 0xff) << 16) | ((record[2] & 0xff) << 8) | (record[3] & 0xff);
    }

    static String progress(byte[] b) {
        counter = 0;
        try {
            int x = b[0] + b[2];
            counter = 1;
            x += b[1] + b[5] + b[3];
            counter = 2;
            return "none at " + counter + (x == 0 ? "" : "");
        } catch (ArrayIndexOutOfBoundsException e) {
            return "AIOOBE at " + counter;
        }
    }

    static String storedBetween(byte[] b, int n) {
        byte[] copy = new byte[n];
        System.arraycopy(b, 0, copy, 0, n);
        try {
            int x = copy[0] + (copy[1] = 5) + copy[3];
            return "none " + x;
        } catch (ArrayIndexOutOfBoundsException e) {
            return "AIOOBE " + (n > 1 ? copy[1] : -1);
        }
    }

    // What storedBetween gives: the store at 1 lands before index 3 throws.
    static String storedBetweenJava(int n) {
        if (n < 2) return "AIOOBE -1";
        if (n < 4) return "AIOOBE 5";
        return "none " + ((byte) 0xF1 + 5 + (byte) (0xF1 - 0x66));
    }

    static int calls;

    static int counted() {
        calls++;
        return 0;
    }

    static String callBetween(byte[] b) {
        calls = 0;
        try {
            return "none " + (b[0] + counted() + b[3]);
        } catch (ArrayIndexOutOfBoundsException e) {
            return "AIOOBE " + calls;
        }
    }

    static int thrower() {
        throw new IllegalStateException();
    }

    static String reassigned(byte[] b, byte[] other) {
        try {
            return String.valueOf(b[0] + (b = other)[3] + b[2]);
        } catch (ArrayIndexOutOfBoundsException e) {
            return "AIOOBE";
        }
    }

    static int shrinkField() {
        field = new byte[1];
        return 0;
    }

    static String fieldChanged() {
        calls = 0;
        try {
            return "none " + (field[0] + counted() + shrinkField() + field[3]);
        } catch (ArrayIndexOutOfBoundsException e) {
            return "AIOOBE " + calls;
        }
    }

    static String handled(byte[] b) {
        int x = 0;
        try {
            x = b[0];
            try {
                x += b[1] + b[3] + b[2];
            } catch (ArrayIndexOutOfBoundsException e) {
                return "AIOOBE inside " + x;
            }
            return "none " + x;
        } catch (ArrayIndexOutOfBoundsException e) {
            return "AIOOBE outside";
        }
    }
}
