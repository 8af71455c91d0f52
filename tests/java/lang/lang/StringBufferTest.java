package lang;

import harness.Check;
import harness.Test;

/**
 * StringBuffer growth, editing, the independence of the strings it hands out, and its methods
 * as single steps for other threads.
 */
public class StringBufferTest implements Test {
    public void run() throws InterruptedException {
        growth();
        sharing();
        lengths();
        editing();
        failures();
        threads();
        heldElsewhere();
        racing();
    }

    static void growth() {
        Check.equal("default capacity", 16, new StringBuffer().capacity());
        Check.equal("sized capacity", 5, new StringBuffer(5).capacity());
        Check.equal("capacity from a string", 19, new StringBuffer("abc").capacity());
        StringBuffer full = new StringBuffer();
        full.append("0123456789abcdef");
        full.append('x');
        Check.equal("full buffer + 1 char", 34, full.capacity());
        StringBuffer big = new StringBuffer();
        big.append("0123456789abcdef");
        big.append(new char[100]);
        Check.equal("full buffer + 100 chars", 116, big.capacity());
        StringBuffer ensured = new StringBuffer();
        ensured.ensureCapacity(20);
        Check.equal("ensureCapacity(20)", 34, ensured.capacity());
        StringBuffer longer = new StringBuffer("ab");
        longer.setLength(5);
        Check.equal("setLength grows with zeros", 0, longer.charAt(4));
        Check.equal("setLength length", 5, longer.length());
    }

    static void sharing() {
        StringBuffer b = new StringBuffer();
        b.append("hello");
        String s = b.toString();
        b.setCharAt(0, 'j');
        Check.equal("string after setCharAt", "hello", s);
        Check.equal("buffer after setCharAt", "jello", b.toString());
        String t = b.toString();
        b.append(" world");
        Check.equal("string after append", "jello", t);
        b.reverse();
        Check.equal("string after reverse", "jello", t);
        Check.equal("reversed", "dlrow ollej", b.toString());
        String u = b.toString();
        b.setLength(2);
        b.append("XY");
        Check.equal("string after setLength", "dlrow ollej", u);
        Check.equal("buffer after setLength", "dlXY", b.toString());
        String v = b.toString();
        b.insert(0, "<<");
        b.delete(1, 3);
        Check.equal("string after insert and delete", "dlXY", v);
        Check.equal("buffer after insert and delete", "<lXY", b.toString());
        String w = b.toString();
        b.deleteCharAt(0);
        Check.equal("string after deleteCharAt", "<lXY", w);
        Check.equal("new String(buffer)", "lXY", new String(b));
    }

    // setLength below, at and above the end of the characters a string shares ("abc") and
    // the count ("abcdef"), the lock free and held by the caller: the string keeps its text,
    // the buffer its first characters, and a longer buffer reads zeros.
    static void lengths() {
        int[] lengths = {0, 2, 3, 4, 6, 8};
        for (int locked = 0; locked < 2; locked++) {
            for (int i = 0; i < lengths.length; i++) {
                StringBuffer b = new StringBuffer("abc");
                String s = b.toString();
                b.append("def");
                if (locked == 1) {
                    synchronized (b) {
                        b.setLength(lengths[i]);
                    }
                } else {
                    b.setLength(lengths[i]);
                }
                b.append('X');
                String what = "setLength(" + lengths[i] + ")" + (locked == 1 ? " locked" : "");
                Check.equal(what, "abcdef\0\0".substring(0, lengths[i]) + "X", b.toString());
                Check.equal("the string after " + what, "abc", s);
            }
        }
        // A negative length throws and leaves the buffer as it was, whether a string shares its
        // characters or not.
        int[] negative = {-1, -3, Integer.MIN_VALUE};
        for (int i = 0; i < negative.length; i++) {
            for (int shared = 0; shared < 2; shared++) {
                final StringBuffer b = new StringBuffer("abc");
                String s = shared == 1 ? b.toString() : null;
                final int n = negative[i];
                String what = "setLength(" + n + ")" + (shared == 1 ? " shared" : "");
                Check.equal(what, "java.lang.StringIndexOutOfBoundsException", new Failure() {
                    void run() {
                        b.setLength(n);
                    }
                }.thrown());
                Check.equal("the buffer after " + what, "abc", b.append("").toString());
                Check.equal("the string after " + what, shared == 1 ? "abc" : null, s);
            }
        }
        // A buffer whose string shares its characters, then grown onto an array of its own,
        // shortened, written and shared again.
        StringBuffer b = new StringBuffer("abc");
        String first = b.toString();
        b.append("defghijklmnopqrstuvwxyz");
        b.setLength(1);
        b.setCharAt(0, 'Z');
        String second = b.toString();
        b.setLength(1);
        b.append('Y');
        b.setLength(0);
        b.append('W');
        Check.equal("a shared buffer grown, shortened and written", "abc Z W", first + " " + second + " " + b);
    }

    /**
     * Another thread holds the buffer's lock, taken at once or again after a wait on the
     * buffer, and gives way while it holds it: this thread's setLength and append, which
     * run in place while the lock is free, wait for it, so the holder reads the same length
     * and characters at every turn.
     */
    static void heldElsewhere() throws InterruptedException {
        for (int waiting = 0; waiting < 2; waiting++) {
            final StringBuffer b = new StringBuffer("0123456789");
            final boolean waitFirst = waiting == 1;
            final boolean[] state = new boolean[2];  // holding, done
            final int[] changes = new int[1];
            Thread holder = new Thread() {
                public void run() {
                    synchronized (b) {
                        if (waitFirst) {
                            state[0] = true;
                            b.notifyAll();
                            try {
                                b.wait();
                            } catch (InterruptedException e) {
                                return;
                            }
                        }
                        state[0] = true;
                        int length = b.length();
                        char last = b.charAt(length - 1);
                        for (int i = 0; i < 100; i++) {
                            Thread.yield();
                            if (b.length() != length || b.charAt(length - 1) != last) {
                                changes[0]++;
                            }
                        }
                    }
                    synchronized (state) {
                        state[1] = true;
                    }
                }
            };
            synchronized (b) {
                holder.start();
                if (waitFirst) {
                    while (!state[0]) {
                        b.wait();
                    }
                    b.notifyAll();
                }
            }
            // Every turn shortens the buffer and lengthens it again.
            while (!finished(state)) {
                b.setLength(1);
                b.append('m').append('n');
                Thread.yield();
            }
            holder.join();
            Check.equal("a buffer changed while another thread held it" + (waitFirst ? " after a wait" : ""),
                    0, changes[0]);
        }
    }

    static boolean finished(boolean[] state) {
        synchronized (state) {
            return state[1];
        }
    }

    static void editing() {
        StringBuffer b = new StringBuffer("abcdef");
        b.insert(3, "123").insert(0, 'x').insert(b.length(), true).insert(1, 42);
        Check.equal("inserts", "x42abc123deftrue", b.toString());
        b.insert(2, new char[] {'[', ']'}).insert(0, (Object) null).insert(0, (String) null);
        Check.equal("inserts of null and chars", "nullnullx4[]2abc123deftrue", b.toString());
        b.delete(0, 8).deleteCharAt(0).delete(5, 1000);
        Check.equal("deletes", "4[]2a", b.toString());
        b.append(-7L).append(1 == 1).append((Object) "o").append((String) null).append('c');
        Check.equal("appends", "4[]2a-7trueonullc", b.toString());
        b.append(new char[] {'x', 'y', 'z'}, 1, 2).insert(0, 9L).insert(1, false);
        Check.equal("more appends and inserts", "9false4[]2a-7trueonullcyz", b.toString());
        String kept = b.toString();
        b.setLength(0);
        b.append("zz");
        Check.equal("a string taken before emptying keeps its text", "9false4[]2a-7trueonullcyz",
            kept);
        b.setLength(0);
        Check.equal("emptied", "", b.toString());
        Check.equal("empty reverse", "", b.reverse().toString());
        Check.equal("odd reverse", "cba", new StringBuffer("abc").reverse().toString());
        char[] dst = new char[6];
        new StringBuffer("hello").getChars(1, 4, dst, 2);
        Check.equal("getChars", "ell", new String(dst, 2, 3));
    }

    static void failures() {
        String sioobe = "java.lang.StringIndexOutOfBoundsException";
        String[] what = {"charAt(5)", "setCharAt(-1)", "setLength(-1)", "insert at 4",
            "insert at -1", "delete(2, 1)", "delete(-1, 2)", "delete(1, 99)", "deleteCharAt(3)",
            "new StringBuffer(-1)", "insert null chars", "getChars past the end"};
        String[] expected = {sioobe, sioobe, sioobe, sioobe, sioobe, sioobe, sioobe, "none",
            sioobe, "java.lang.NegativeArraySizeException", "java.lang.NullPointerException",
            sioobe};
        for (int i = 0; i < what.length; i++) {
            final int which = i;
            Check.equal(what[i], expected[i], new Failure() {
                void run() {
                    fail(which);
                }
            }.thrown());
        }
    }

    /**
     * Two threads reverse one buffer over and over while this one takes its strings, giving
     * way after each: a reverse that another thread's reverse or toString meets halfway
     * leaves a mix of both orders, in the buffer or in a string that the rest of the swaps
     * then change.
     */
    static void threads() throws InterruptedException {
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < 300; i++) {
            text.append((char) ('!' + i % 90));
        }
        final String forward = text.toString();
        final String backward = text.reverse().reverse().reverse().toString();
        final StringBuffer b = new StringBuffer(forward);
        final int[] reversals = new int[2];
        final boolean[] done = new boolean[1];
        Thread[] reversers = new Thread[2];
        for (int t = 0; t < 2; t++) {
            final int which = t;
            reversers[t] = new Thread() {
                public void run() {
                    while (!done()) {
                        b.reverse();
                        reversals[which]++;
                    }
                }

                boolean done() {
                    synchronized (done) {
                        return done[0];
                    }
                }
            };
            reversers[t].start();
        }
        String[] taken = new String[20];
        int mixedWhenTaken = 0;
        for (int i = 0; i < taken.length; i++) {
            Thread.yield();
            taken[i] = b.toString();
            if (!taken[i].equals(forward) && !taken[i].equals(backward)) {
                mixedWhenTaken++;
            }
        }
        synchronized (done) {
            done[0] = true;
        }
        reversers[0].join();
        reversers[1].join();
        int changed = 0;
        for (int i = 0; i < taken.length; i++) {
            if (!taken[i].equals(forward) && !taken[i].equals(backward)) {
                changed++;
            }
        }
        Check.equal("strings of a buffer being reversed, mixed when taken", 0, mixedWhenTaken);
        Check.equal("strings of a buffer being reversed, mixed afterwards", 0, changed);
        Check.equal("a buffer reversed by two threads", (reversals[0] + reversals[1]) % 2 == 0
            ? forward : backward, b.toString());
    }

    /**
     * Four threads edit one buffer at once, each call one step: appends of a character, a
     * string and a number, inserts at the front, character writes and reads, reverses and
     * strings taken. Whatever the order, the buffer ends with every character added, none
     * lost or doubled, and no string taken changes afterwards.
     */
    static void racing() throws InterruptedException {
        final StringBuffer b = new StringBuffer();
        final int turns = 150;
        final String[][] taken = new String[4][turns];
        final String[][] copies = new String[4][turns];
        final int[] failures = new int[1];
        Thread[] threads = new Thread[4];
        for (int t = 0; t < threads.length; t++) {
            final int which = t;
            threads[t] = new Thread() {
                public void run() {
                    for (int i = 0; i < turns; i++) {
                        switch (which) {
                            case 0:
                                b.append('a');
                                b.reverse();
                                break;
                            case 1:
                                b.insert(0, "bb");
                                b.insert(b.length() / 2, 'c');
                                break;
                            case 2:
                                b.append("ddd").append(7);
                                if (b.charAt(0) == 0) {
                                    failures[0]++;
                                }
                                break;
                            default:
                                synchronized (b) {
                                    // Empty when this thread runs before any append (a
                                    // preemptive machine may start it first).
                                    int n = b.length();
                                    if (n > 0) {
                                        b.setCharAt(n / 3, b.charAt(n / 3));
                                    }
                                    char[] chars = new char[n];
                                    b.getChars(0, n, chars, 0);
                                }
                                break;
                        }
                        taken[which][i] = b.toString();
                        copies[which][i] = new String(taken[which][i].toCharArray());
                        Thread.yield();
                    }
                }
            };
            threads[t].start();
        }
        for (int t = 0; t < threads.length; t++) {
            threads[t].join();
        }
        String s = b.toString();
        int[] counts = new int[128];
        for (int i = 0; i < s.length(); i++) {
            counts[s.charAt(i) & 127]++;
        }
        Check.equal("characters of four threads' edits", turns * 8, s.length());
        Check.equal("'a' appended", turns, counts['a']);
        Check.equal("'b' inserted", 2 * turns, counts['b']);
        Check.equal("'c' inserted", turns, counts['c']);
        Check.equal("'d' appended", 3 * turns, counts['d']);
        Check.equal("'7' appended", turns, counts['7']);
        Check.equal("a character read as 0", 0, failures[0]);
        int changed = 0;
        for (int t = 0; t < taken.length; t++) {
            for (int i = 0; i < turns; i++) {
                if (!taken[t][i].equals(copies[t][i])) {
                    changed++;
                }
            }
        }
        Check.equal("strings taken from the edited buffer that changed later", 0, changed);
    }

    static void fail(int which) {
        StringBuffer b = new StringBuffer("abc");
        switch (which) {
            case 0: b.charAt(5); break;
            case 1: b.setCharAt(-1, 'x'); break;
            case 2: b.setLength(-1); break;
            case 3: b.insert(4, "x"); break;
            case 4: b.insert(-1, "x"); break;
            case 5: b.delete(2, 1); break;
            case 6: b.delete(-1, 2); break;
            case 7: b.delete(1, 99); break;
            case 8: b.deleteCharAt(3); break;
            case 9: new StringBuffer(-1); break;
            case 10: b.insert(0, (char[]) null); break;
            default: b.getChars(0, 4, new char[9], 0); break;
        }
    }
}
