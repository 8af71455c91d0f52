package language;

import java.util.Stack;
import java.util.Vector;

import harness.Check;
import harness.Test;

/**
 * The library calls compiled code runs in place (StringBuffer's length, charAt and
 * append(char); Vector's size, elementAt and addElement): buffers growing from every
 * capacity, characters shared with strings made before, indexes out of range, null
 * receivers, subclasses that override the methods or only inherit them, and a vector whose
 * lock another thread or the caller holds.
 */
public class LibraryCalls implements Test {
    public void run() throws Throwable {
        buffers();
        bufferErrors();
        vectors();
        vectorErrors();
        subclasses();
        lockHeldByAnotherThread();
    }

    static Object nothing() {
        return null;
    }

    static void buffers() {
        int[] capacities = {0, 1, 2, 16, 40};
        for (int k = 0; k < capacities.length; k++) {
            StringBuffer b = new StringBuffer(capacities[k]);
            String before = null;
            for (int i = 0; i < 37; i++) {
                b.append((char) ('a' + i % 26)).append('\u8001');
                if (i == 5) {
                    before = b.toString();
                }
            }
            Check.equal("length from capacity " + capacities[k], 74, b.length());
            int sum = 0;
            for (int i = 0; i < b.length(); i++) {
                sum = 31 * sum + b.charAt(i);
            }
            Check.equal("characters from capacity " + capacities[k], 1992905156, sum);
            Check.equal("string shared before", "a\u8001b\u8001c\u8001d\u8001e\u8001f\u8001", before);
            b.setLength(3);
            b.append('z');
            Check.equal("after setLength", "a\u8001bz", b.toString());
        }
    }

    static void bufferErrors() {
        StringBuffer b = new StringBuffer("abc");
        int[] indexes = {3, -1, Integer.MIN_VALUE, Integer.MAX_VALUE};
        for (int k = 0; k < indexes.length; k++) {
            try {
                b.charAt(indexes[k]);
                Check.fail("charAt(" + indexes[k] + ") returned");
            } catch (StringIndexOutOfBoundsException e) {
                // expected
            }
        }
        StringBuffer none = (StringBuffer) nothing();
        int thrown = 0;
        try {
            none.append('x');
        } catch (NullPointerException e) {
            thrown++;
        }
        try {
            none.charAt(0);
        } catch (NullPointerException e) {
            thrown++;
        }
        try {
            none.length();
        } catch (NullPointerException e) {
            thrown++;
        }
        Check.equal("null buffers", 3, thrown);
    }

    static void vectors() {
        int[][] shapes = {{0, 0}, {1, 0}, {1, 3}, {10, 0}};
        for (int k = 0; k < shapes.length; k++) {
            Vector v = new Vector(shapes[k][0], shapes[k][1]);
            for (int i = 0; i < 25; i++) {
                v.addElement(new Integer(i * i));
            }
            Check.equal("size of shape " + k, 25, v.size());
            int sum = 0;
            for (int i = v.size() - 1; i >= 0; i--) {
                sum += ((Integer) v.elementAt(i)).intValue();
            }
            Check.equal("elements of shape " + k, 4900, sum);
            v.removeElementAt(3);
            v.addElement(null);
            Check.equal("after a removal", "[0, 1, 4, 16,", v.toString().substring(0, 13));
            Check.equal("last", null, v.elementAt(24));
        }
        Vector v = new Vector();
        synchronized (v) {
            v.addElement("held");
            Check.equal("under the caller's own lock", "held", v.elementAt(0));
            Check.equal("size under the caller's own lock", 1, v.size());
        }
    }

    static void vectorErrors() {
        Vector v = new Vector();
        v.addElement("a");
        int[] indexes = {1, -1, Integer.MIN_VALUE, Integer.MAX_VALUE};
        for (int k = 0; k < indexes.length; k++) {
            try {
                v.elementAt(indexes[k]);
                Check.fail("elementAt(" + indexes[k] + ") returned");
            } catch (ArrayIndexOutOfBoundsException e) {
                // expected
            }
        }
        Vector none = (Vector) nothing();
        int thrown = 0;
        try {
            none.elementAt(0);
        } catch (NullPointerException e) {
            thrown++;
        }
        try {
            none.size();
        } catch (NullPointerException e) {
            thrown++;
        }
        try {
            none.addElement("x");
        } catch (NullPointerException e) {
            thrown++;
        }
        Check.equal("null vectors", 3, thrown);
    }

    /** Doubles what it is given and answers every element as its index. */
    static class Odd extends Vector {
        public synchronized void addElement(Object o) {
            super.addElement(o);
            super.addElement(o);
        }

        public synchronized Object elementAt(int index) {
            return new Integer(index);
        }

        public int size() {
            return super.size() + 100;
        }
    }

    /** Inherits everything. */
    static class Plain extends Vector {
    }

    static void subclasses() {
        Vector[] vectors = {new Odd(), new Plain(), new Stack()};
        String[] expected = {"102 1", "1 x", "1 x"};
        for (int k = 0; k < vectors.length; k++) {
            Vector v = vectors[k];
            v.addElement("x");
            Check.equal("subclass " + k, expected[k], v.size() + " " + v.elementAt(v.size() > 100 ? 1 : 0));
        }
    }

    static volatile boolean ready;
    static Object seen;

    /** While this thread holds the vector's lock, another thread's elementAt and
     * addElement wait for it, and see what this thread changed meanwhile. */
    static void lockHeldByAnotherThread() throws InterruptedException {
        final Vector v = new Vector();
        v.addElement("before");
        Thread reader = new Thread() {
            public void run() {
                ready = true;
                seen = v.elementAt(0);
                v.addElement("reader");
            }
        };
        synchronized (v) {
            reader.start();
            while (!ready) {
                Thread.sleep(1);
            }
            Check.equal("size while locked", 1, v.size());
            v.setElementAt("after", 0);
        }
        reader.join();
        Check.equal("element read after the lock", "after", seen);
        Check.equal("elements after the lock", 2, v.size());
        Check.equal("element added after the lock", "reader", v.elementAt(1));
    }
}
