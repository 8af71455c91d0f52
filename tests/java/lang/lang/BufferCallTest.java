package lang;

import harness.Check;
import harness.Test;

/**
 * StringBuffer.toString() at call sites of every shape, each against what it must answer: a
 * result discarded or used at once as a receiver, values of every width kept in locals and
 * on the operand stack below the call, a loop of lines from empty to past the longest copied
 * with litter allocated between them, a receiver typed as Object, a null receiver under
 * nested handlers, a buffer this thread has locked once and twice, one another thread holds
 * while it gives way, one another thread waits on, and a thread whose interrupt is pending.
 */
public class BufferCallTest implements Test {
    StringBuffer own;

    public void run() throws InterruptedException {
        StringBuffer b = reused(8);
        b.append("line");
        Check.equal("a result discarded", "line!", discarded(b));
        Check.equal("a result used as a receiver at once", "5 e true 4", atOnce(b));
        Check.equal("ints, longs, doubles and objects in locals across the call",
                "5 line! 19 40000000021 3.75 -2.5 [x, y] 23", locals(b, 7, 40000000000L, 1.25));
        Check.equal("values on the operand stack below the call", "21 40000000005 2.5 line!",
                stacked(b, 7, 40000000000L, 1.25));
        Check.equal("receivers from a field, an array, a call and a new buffer", "line! line! line! ab",
                receivers(b));
        Check.equal("a receiver typed as Object", "line! line! line!", typedAsObject(b));
        Check.equal("a null receiver after three lines: the handler sees the locals", "3 ccc null",
                untilNull(new StringBuffer[] {reused(1).append('a'), new StringBuffer("bb"), reused(4).append("ccc"),
                        null, reused(2)}));
        Check.equal("a null receiver inside an inner handler of another exception", "outer 1",
                nullPastInnerHandler(null));
        Check.equal("a buffer this thread has locked, once and twice", "line! line!? line!?? 0",
                locked(b));
        lines();
        held();
        waitedOn();
        interrupted();
    }

    /** A buffer whose next short strings are copies: it moved off the array a string shared. */
    static StringBuffer reused(int capacity) {
        StringBuffer b = new StringBuffer(capacity);
        b.append("shared");
        b.toString();
        b.setLength(0);
        return b;
    }

    static String discarded(StringBuffer b) {
        b.toString();
        b.append('!');
        b.toString();
        return b.toString();
    }

    static String atOnce(StringBuffer b) {
        int n = b.toString().length();
        char c = b.toString().charAt(3);
        boolean same = b.toString().equals("line!");
        return n + " " + c + " " + same + " " + b.toString().indexOf('!');
    }

    static String locals(StringBuffer b, int i, long l, double d) {
        int i2 = i * 2;
        long l2 = l + i2;
        double d2 = d * 3;
        double d3 = -d * 2;
        Object[] pair = {"x", "y"};
        int i3 = i2 + 9;
        String s = b.toString();
        String t = b.toString();
        return s.length() + " " + t + " " + (i2 + 5) + " " + (l2 + i) + " " + d2 + " " + d3 + " [" + pair[0] + ", "
                + pair[1] + "] " + i3;
    }

    static String stacked(StringBuffer b, int i, long l, double d) {
        return join(i * 3, l + 5, d * 2, b.toString());
    }

    static String join(int i, long l, double d, String s) {
        return i + " " + l + " " + d + " " + s;
    }

    StringBuffer self() {
        return own;
    }

    static String receivers(StringBuffer b) {
        BufferCallTest t = new BufferCallTest();
        t.own = b;
        StringBuffer[] some = {null, b};
        return t.own.toString() + " " + some[1].toString() + " " + t.self().toString() + " "
                + new StringBuffer("a").append('b').toString();
    }

    static String typedAsObject(StringBuffer b) {
        Object o = b;
        return o.toString() + " " + String.valueOf(o) + " " + String.valueOf(b);
    }

    static String untilNull(StringBuffer[] buffers) {
        int turns = 0;
        String last = "none";
        try {
            for (int i = 0; i < buffers.length; i++) {
                last = buffers[i].toString();
                turns++;
            }
        } catch (NullPointerException e) {
            return turns + " " + last + " null";
        }
        return turns + " " + last;
    }

    static String nullPastInnerHandler(StringBuffer b) {
        int step = 0;
        try {
            try {
                step = 1;
                b.toString();
                step = 2;
            } catch (ArithmeticException e) {
                return "inner " + step;
            }
        } catch (NullPointerException e) {
            return "outer " + step;
        }
        return "none " + step;
    }

    /** The lock word is this thread's: the method answers, reentering the lock. */
    static String locked(StringBuffer b) {
        String once;
        String twice;
        synchronized (b) {
            once = b.toString();
            b.append('?');
            synchronized (b) {
                twice = b.toString() + " " + b.append('?').toString();
            }
        }
        String after = b.toString();
        b.setLength(5);
        int changed = after.equals("line!??") ? 0 : 1;
        return once + " " + twice + " " + changed;
    }

    /**
     * Lines of 0 to 300 characters read out of one buffer, kept, with arrays of odd sizes
     * allocated between them, then checked against strings made of the same characters.
     */
    static void lines() {
        StringBuffer b = reused(4);
        String[] taken = new String[302];
        Object[] litter = new Object[7];
        for (int n = 0; n < taken.length; n++) {
            b.setLength(0);
            for (int k = 0; k < n; k++) {
                b.append((char) ('A' + (k * 7 + n) % 50));
            }
            litter[n % litter.length] = new long[n % 37];
            taken[n] = b.toString();
        }
        for (int n = 0; n < taken.length; n++) {
            char[] chars = new char[n];
            for (int k = 0; k < n; k++) {
                chars[k] = (char) ('A' + (k * 7 + n) % 50);
            }
            Check.equal("the line of " + n + " characters", new String(chars), taken[n]);
        }
    }

    /**
     * Another thread holds the buffer's lock while it rewrites the line and gives way many
     * times: this thread's toString, made meanwhile, must wait for the whole line.
     */
    static void held() throws InterruptedException {
        final StringBuffer b = reused(32);
        b.append("old line");
        final int[] state = new int[1];
        Thread holder = new Thread() {
            public void run() {
                synchronized (b) {
                    b.setLength(0);
                    b.append("new ");
                    synchronized (state) {
                        state[0] = 1;
                    }
                    for (int i = 0; i < 200; i++) {
                        Thread.yield();
                    }
                    b.append("line");
                }
            }
        };
        holder.start();
        while (true) {
            synchronized (state) {
                if (state[0] == 1) {
                    break;
                }
            }
            Thread.yield();
        }
        String s = b.toString();
        holder.join();
        Check.equal("a line read while another thread held the lock", "new line", s);
    }

    /** A thread waiting on the buffer has given its lock up: toString answers at once. */
    static void waitedOn() throws InterruptedException {
        final StringBuffer b = reused(32);
        final boolean[] woken = new boolean[1];
        Thread waiter = new Thread() {
            public void run() {
                synchronized (b) {
                    b.append("waiting");
                    while (!woken[0]) {
                        try {
                            b.wait();
                        } catch (InterruptedException e) {
                            return;
                        }
                    }
                    b.append(" woken");
                }
            }
        };
        waiter.start();
        while (b.length() < 7) {
            Thread.yield();
        }
        String s = b.toString();
        synchronized (b) {
            woken[0] = true;
            b.notify();
        }
        waiter.join();
        Check.equal("a line read while another thread waited on the buffer", "waiting", s);
        Check.equal("the line after the waiter woke", "waiting woken", b.toString());
    }

    /** A pending interrupt is left for the next wait. */
    static void interrupted() {
        StringBuffer b = reused(8);
        b.append("abc");
        Thread.currentThread().interrupt();
        String s = b.toString();
        boolean pending;
        try {
            Thread.sleep(1);
            pending = false;
        } catch (InterruptedException e) {
            pending = true;
        }
        Check.equal("a line read with an interrupt pending", "abc", s);
        Check.that(pending, "the interrupt still pending after toString");
    }
}
