package lang;

import harness.Check;
import harness.Test;

/**
 * Loops around a StringBuffer's append(char) and charAt: their common case runs in place, the
 * rare one (a buffer to grow, a lock held, an index past the end) is a call, after which what
 * the loop keeps in registers must be read again. Each form sends the rare call through a
 * different way: a buffer that grows while a heap String, a constant, an array's length or an
 * int of the frame is kept; a buffer locked by the loop's own thread or by another one; a
 * read that throws out of the loop; another thread appending to the same buffer.
 */
public class BufferLoopTest implements Test {
    static final String TEXT = "The harbour was quiet when the last ferry came in; the gulls had given up.";

    public void run() throws Throwable {
        String heap = new StringBuffer(TEXT).reverse().toString() + TEXT;
        Check.equal("a heap String copied into a growing buffer", heap, copy(heap, new StringBuffer(1)));
        // Up to 32 characters the loop runs its copy without a poll: the rare call there too.
        for (int n = 0; n <= 33; n++) {
            String part = heap.substring(7, 7 + n);
            Check.equal("a heap String of " + n + " copied into a growing buffer", part,
                    copy(part, new StringBuffer(1)));
        }
        Check.equal("a constant copied into a growing buffer", TEXT, copyConstant(new StringBuffer(1)));
        char[] chars = heap.toCharArray();
        Check.equal("an array copied into a growing buffer", heap, copyArray(chars, new StringBuffer(1)));
        Check.equal("ints of the frame read beside the growth", expectedMix(40), mix(40));

        StringBuffer held = new StringBuffer(1);
        synchronized (held) {
            Check.equal("a buffer locked by the loop's thread", heap, copy(heap, held));
        }
        Check.equal("a buffer locked by another thread a while", heap, copyWhileLocked(heap));

        StringBuffer read = new StringBuffer(TEXT);
        int[] at = new int[1];
        try {
            sumPast(read, read.length() + 5, at);
            Check.fail("a read past the end did not throw");
        } catch (StringIndexOutOfBoundsException expected) {
            Check.equal("the read past the end throws at the length", read.length(), at[0]);
        }
        Check.equal("reads below the length", sumOf(TEXT), sumPast(read, read.length(), at));

        // Locals changed every turn, read by the handler once the rare call threw: the frame
        // holds what the registers held.
        for (int n = 0; n <= 3; n++) {
            Check.equal("locals read by the handler after " + n + " turns", expectedStepped(n),
                    steppedUntilThrown(new StringBuffer(TEXT.substring(0, n)), 'a', 7));
        }
        Check.equal("two buffers read and written in one turn", heap + heap,
                interleave(new StringBuffer(heap), new StringBuffer(1), new StringBuffer(1)));

        Check.equal("two threads appending to one buffer", "40000 20000 20000", twoWriters(20000));
        for (int n = 0; n <= 3; n++) {
            String part = heap.substring(0, 37 + n);
            Check.equal("what append answers, used in the turn, over " + part.length(),
                    expectedChained(part), chained(part, new StringBuffer(1), new StringBuffer(1)));
        }
        for (int n = 0; n <= 40; n += 8) {
            String part = heap.substring(3, 3 + n);
            Check.equal("buffers swapped every turn, over " + n, swapped(part, new Chars(), new Chars()),
                    swapped(part, new StringBuffer(1), new StringBuffer(1)));
            Check.equal("a buffer's local assigned while append's answer waits, over " + n,
                    assignedWhileCompared(part, new Chars(), new Chars()),
                    assignedWhileCompared(part, new StringBuffer(1), new StringBuffer(1)));
            Check.equal("one of two buffers chosen every turn, over " + n,
                    chosen(part, new Chars().append('<'), new Chars()),
                    chosen(part, new StringBuffer("<"), new StringBuffer(1)));
            Check.equal("buffers passed on in an inner loop, over " + n, rotated(part, new Chars(), new Chars()),
                    rotated(part, new StringBuffer(1), new StringBuffer(1)));
            Check.equal("two buffers swapped beside longs, over " + n,
                    crowded(part, new Chars(), new Chars(), n), crowded(part, new StringBuffer(1), new StringBuffer(1), n));
        }
        // {table length (-1: null), entries filled first, start, end}: a table read at the
        // constant's characters, checked once against its greatest ('y') where the guard holds.
        int[][] measures = {
            {122, 122, 0, 74}, {121, 121, 0, 74}, {121, 121, 0, 10}, {200, 50, 40, 74}, {-1, 0, 0, 74},
            {-1, 0, 5, 5}, {122, 0, -1, 3}, {122, 122, 70, 76}, {0, 0, 3, 9}, {122, 122, 2, 35},
        };
        for (int k = 0; k < measures.length; k++) {
            int[] m = measures[k];
            Check.equal("a table read at a constant's characters, row " + k,
                    measuredByCalls(m[0] < 0 ? null : new int[m[0]], m[1], m[2], m[3], new StringBuffer(1)),
                    measured(m[0] < 0 ? null : new int[m[0]], m[1], m[2], m[3], new StringBuffer(1)));
        }
        Check.equal("a table read at a constant's characters while another thread allocates",
                measuredByCalls(new int[122], 122, 0, 74, new StringBuffer(1)), measuredWhileAllocating(2000));
        // Buffers known non-null where a loop of few turns starts: its guard tests their locks
        // once, the copy of few turns tests them no more, and a rare call (a grow, a read past
        // the end) goes on in the loop as written, which tests them every turn.
        for (int n = 0; n <= 33; n++) {
            String part = heap.substring(5, 5 + n);
            Check.equal("a part of " + n + " copied into a buffer made here", part, copyIntoNew(part, false));
            Check.equal("a part of " + n + " copied into a buffer made here, locked by its thread", part,
                    copyIntoNew(part, true));
            Check.equal("a part of " + n + " into two buffers made here",
                    part + "|" + new StringBuffer(part).reverse(), intoTwo(part));
            Check.equal("a part of " + n + " read back from a buffer tested before the loop",
                    readBack(part, n), readBack(new StringBuffer(part), n));
            Check.equal("a read past a buffer of " + n + " tested before the loop",
                    readBack(part, n + 1), readBack(new StringBuffer(part), n + 1));
        }
        Check.equal("a buffer made here, locked by another thread a while", heap.substring(0, 30),
                copyIntoNewWhileLocked(heap.substring(0, 30)));
        Check.equal("short copies while another thread holds the lock across its yields", "",
                copiesBesideAHolder(heap, 3000));
        Check.equal("a grow that lets another thread take the lock, at stack depths 300 to 399", "",
                growthBesideAHolder(TEXT.substring(0, 8), 300, 400));
        for (int n = 0; n <= 4; n++) {
            Check.equal("buffers swapped until a read throws, from " + n,
                    untilThrown(heap, new Chars().append(TEXT.substring(0, n)), new Chars().append('#')),
                    untilThrown(heap, new StringBuffer(TEXT.substring(0, n)), new StringBuffer("#")));
        }
        // The copy of few turns at its edges: a grow on any turn up to the last (capacities
        // 0 to n + 1), characters a String still shares, a buffer reading its own
        // characters, the extreme characters, reads from below 0, an inner loop, two buffers
        // reading each other.
        for (int n = 0; n <= 33; n++) {
            String part = heap.substring(11, 11 + n);
            for (int capacity = Math.max(0, n - 2); capacity <= n + 1; capacity++) {
                Check.equal("a part of " + n + " into a buffer of capacity " + capacity, part,
                        copy(part, new StringBuffer(capacity)));
            }
            Check.equal("a part of " + n + " past characters a String shares", "abc|ab|ab" + part + "|a" + part,
                    pastShared(part));
            Check.equal("a buffer of " + n + " appending its own characters", ownCharacters(new Chars().append("xy"), n),
                    ownCharacters(new StringBuffer("xy"), n));
            Check.equal("characters 0 and 0xFFFF, " + n + " of them", (n / 2) + " " + (n / 2 * 0xFFFF), extremes(n));
            Check.equal("reads from -1 to " + n, readBack(part, -1, n), readBack(new StringBuffer(part), -1, n));
            Check.equal("an inner loop of " + n + " turns", nested(part, new Chars()), nested(part, new StringBuffer(0)));
            Check.equal("two buffers reading each other, " + n + " turns", crossed(new Chars(), new Chars(), n),
                    crossed(new StringBuffer(0), new StringBuffer(0), n));
        }
    }

    // Strings made by toString keep their characters while the buffer shrinks below them and
    // appends there.
    static String pastShared(String s) {
        StringBuffer b = new StringBuffer(40);
        b.append("abc");
        String whole = b.toString();
        b.deleteCharAt(2);
        String two = b.toString();
        for (int i = 0; i < s.length(); i++) {
            b.append(s.charAt(i));
        }
        String after = b.toString();
        b.setLength(1);
        for (int i = 0; i < s.length(); i++) {
            b.append(s.charAt(i));
        }
        return whole + "|" + two + "|" + after + "|" + b;
    }

    static String ownCharacters(StringBuffer b, int n) {
        b.length();
        for (int i = 0; i < n; i++) {
            b.append(b.charAt(i));
        }
        return b.toString();
    }

    static String ownCharacters(Chars b, int n) {
        for (int i = 0; i < n; i++) {
            b.append(b.charAt(i));
        }
        return b.toString();
    }

    static String extremes(int n) {
        StringBuffer b = new StringBuffer(1);
        for (int i = 0; i < n; i++) {
            b.append((char) -(i & 1));
        }
        int highest = 0, sum = 0;
        for (int i = 0; i < n; i++) {
            sum += b.charAt(i);
            if (b.charAt(i) == '\uffff') {
                highest++;
            }
        }
        return highest + " " + sum;
    }

    static String readBack(StringBuffer b, int from, int end) {
        int sum = 0;
        int i = from;
        b.length();
        try {
            for (; i < end; i++) {
                sum += 3 * b.charAt(i) + i;
            }
        } catch (StringIndexOutOfBoundsException e) {
            return "past " + sum + " " + i;
        }
        return String.valueOf(sum);
    }

    static String readBack(String b, int from, int end) {
        int sum = 0;
        int i = from;
        try {
            for (; i < end; i++) {
                sum += 3 * b.charAt(i) + i;
            }
        } catch (StringIndexOutOfBoundsException e) {
            return "past " + sum + " " + i;
        }
        return String.valueOf(sum);
    }

    static String nested(String s, StringBuffer b) {
        b.length();
        for (int r = 0; r < 3; r++) {
            for (int i = r; i < s.length(); i++) {
                b.append(s.charAt(i));
            }
            b.append('/');
        }
        return b.toString();
    }

    static String nested(String s, Chars b) {
        for (int r = 0; r < 3; r++) {
            for (int i = r; i < s.length(); i++) {
                b.append(s.charAt(i));
            }
            b.append('/');
        }
        return b.toString();
    }

    static String crossed(StringBuffer a, StringBuffer b, int n) {
        a.append('<');
        b.append('>');
        for (int i = 0; i < n; i++) {
            a.append(b.charAt(i));
            b.append(a.charAt(i));
        }
        return a + "|" + b;
    }

    static String crossed(Chars a, Chars b, int n) {
        a.append('<');
        b.append('>');
        for (int i = 0; i < n; i++) {
            a.append(b.charAt(i));
            b.append(a.charAt(i));
        }
        return a + "|" + b;
    }

    // What append answers kept in a local and used after the other buffer's rare call, the
    // buffers' locals swapped every turn. Its twin on a plain model of a buffer (Chars, whose
    // calls keep the loop out of registers) gives what it should.
    static String swapped(String s, StringBuffer a, StringBuffer b) {
        for (int i = 0; i < s.length(); i++) {
            StringBuffer r = a.append(s.charAt(i));
            b.append(r.charAt(0));
            r.append('.');
            StringBuffer t = a;
            a = b;
            b = t;
        }
        return a + "|" + b;
    }

    static String swapped(String s, Chars a, Chars b) {
        for (int i = 0; i < s.length(); i++) {
            Chars r = a.append(s.charAt(i));
            b.append(r.charAt(0));
            r.append('.');
            Chars t = a;
            a = b;
            b = t;
        }
        return a + "|" + b;
    }

    // Word wrap's shape: a table filled, read at a constant's characters, then the characters
    // copied into a buffer. The table may be null or shorter than the greatest character, and
    // the range may leave the constant. Its twin reads through a call, which no guard answers
    // for.
    static String measured(int[] widths, int fill, int start, int end, StringBuffer line) {
        int w = 0;
        try {
            for (int c = 0; c < fill; c++) {
                widths[c] = c & 7;
            }
            for (int i = start; i < end; i++) {
                w += widths[TEXT.charAt(i)];
            }
            for (int i = start; i < end; i++) {
                line.append(TEXT.charAt(i));
            }
        } catch (RuntimeException e) {
            return e.getClass().getName() + " " + w + " " + line;
        }
        return w + " " + line;
    }

    static String measuredByCalls(int[] widths, int fill, int start, int end, StringBuffer line) {
        int w = 0;
        try {
            for (int c = 0; c < fill; c++) {
                widths[c] = c & 7;
            }
            for (int i = start; i < end; i++) {
                w += widths[characterOf(TEXT, i)];
            }
            for (int i = start; i < end; i++) {
                line.append(characterOf(TEXT, i));
            }
        } catch (RuntimeException e) {
            return e.getClass().getName() + " " + w + " " + line;
        }
        return w + " " + line;
    }

    // The table read in turns that poll while another thread allocates: a collection there
    // (one that moves the table, under the move and compact tortures) runs at the loop's poll.
    // Every round must give the same answer.
    static String measuredWhileAllocating(int rounds) throws InterruptedException {
        final boolean[] done = new boolean[1];
        Thread allocator = new Thread() {
            public void run() {
                Object[] kept = new Object[8];
                for (int k = 0; !done[0]; k++) {
                    kept[k & 7] = new int[16 + (k & 63)];
                    Thread.yield();
                }
            }
        };
        allocator.start();
        String first = null;
        try {
            for (int r = 0; r < rounds; r++) {
                String got = measured(new int[122], 122, 0, 74, new StringBuffer(1));
                if (first == null) {
                    first = got;
                } else if (!first.equals(got)) {
                    return "round " + r + ": " + got;
                }
            }
        } finally {
            done[0] = true;
            allocator.join();
        }
        return first;
    }

    static String copyIntoNew(String s, boolean locked) {
        StringBuffer b = new StringBuffer(1);
        if (locked) {
            synchronized (b) {
                for (int i = 0; i < s.length(); i++) {
                    b.append(s.charAt(i));
                }
            }
        } else {
            for (int i = 0; i < s.length(); i++) {
                b.append(s.charAt(i));
            }
        }
        return b.toString();
    }

    static String intoTwo(String s) {
        StringBuffer a = new StringBuffer(1);
        StringBuffer b = new StringBuffer(4);
        int n = s.length();
        for (int i = 0; i < n; i++) {
            a.append(s.charAt(i));
            b.append(s.charAt(n - 1 - i));
        }
        return a + "|" + b;
    }

    // b.length() checks b before the loop; a read past the end throws from the loop as
    // written, its handler reading the sum the copy of few turns left in the frame. Its twin
    // reads a String.
    static String readBack(StringBuffer b, int end) {
        int sum = 0;
        int i = 0;
        b.length();
        try {
            for (; i < end; i++) {
                sum += 3 * b.charAt(i) + TEXT.charAt(i);
            }
        } catch (StringIndexOutOfBoundsException e) {
            return "past " + sum + " " + i;
        }
        return String.valueOf(sum);
    }

    static String readBack(String b, int end) {
        int sum = 0;
        int i = 0;
        try {
            for (; i < end; i++) {
                sum += 3 * b.charAt(i) + TEXT.charAt(i);
            }
        } catch (StringIndexOutOfBoundsException e) {
            return "past " + sum + " " + i;
        }
        return String.valueOf(sum);
    }

    // A thread that takes b's lock, holds it a while, appends tail and gives it back; answered
    // once it holds the lock.
    static Thread holding(final StringBuffer b, final String tail) throws InterruptedException {
        final Object gate = new Object();
        final boolean[] holding = new boolean[1];
        Thread holder = new Thread() {
            public void run() {
                synchronized (b) {
                    synchronized (gate) {
                        holding[0] = true;
                        gate.notifyAll();
                    }
                    try {
                        Thread.sleep(20);
                    } catch (InterruptedException e) {
                        // gives the lock back at once
                    }
                    b.append(tail);
                }
            }
        };
        synchronized (gate) {
            holder.start();
            while (!holding[0]) {
                gate.wait();
            }
        }
        return holder;
    }

    static String copyIntoNewWhileLocked(String s) throws InterruptedException {
        final StringBuffer b = new StringBuffer(1);
        Thread holder = holding(b, "!");
        for (int i = 0; i < s.length(); i++) {
            b.append(s.charAt(i));
        }
        holder.join();
        return b.toString().substring(1);
    }

    // Another thread takes the buffer being filled, reads its length, yields and reads it
    // again: nothing may append while it holds the lock. The copies grow their buffer; every
    // other one is short, so the copy of few turns runs and calls now and then, the others
    // run the copy that polls, at whose back edge the other thread takes the lock.
    static String copiesBesideAHolder(String s, int rounds) throws InterruptedException {
        final StringBuffer[] current = new StringBuffer[1];
        final boolean[] done = new boolean[1];
        final String[] seen = {""};
        current[0] = new StringBuffer();
        Thread holder = new Thread() {
            public void run() {
                while (!done[0]) {
                    StringBuffer b = current[0];
                    synchronized (b) {
                        int before = b.length();
                        Thread.yield();
                        Thread.yield();
                        if (b.length() != before && seen[0].length() == 0) {
                            seen[0] = "appended while locked: " + before + " to " + b.length();
                        }
                    }
                    Thread.yield();
                }
            }
        };
        holder.start();
        try {
            for (int r = 0; r < rounds; r++) {
                StringBuffer b = new StringBuffer(1);
                current[0] = b;
                int from = r % 40;
                int to = from + (r % 2 == 0 ? 30 : 90);
                for (int i = from; i < to; i++) {
                    b.append(s.charAt(i));
                }
                if (!b.toString().equals(s.substring(from, to))) {
                    return "round " + r + ": " + b;
                }
            }
        } finally {
            done[0] = true;
            holder.join();
        }
        return seen[0];
    }

    // A grow in the copy of few turns that lets another thread take the lock. A thread is
    // started at each depth in turn, so that at some of them append's expandCapacity finds
    // the stack full (every 2048 bytes of growth, about every 73 depths: 315, 388 and 461 on
    // ARM): growing it, the entry takes the switch that the time slice made due while the
    // loop's method ran without a poll (a wait in a loop of 32 turns). The holder, of a higher
    // priority and woken there, queues for the buffer's lock, which append hands it on its way out, and holds it
    // across a sleep: the loop must not append meanwhile (going on in its copy, it did).
    static final class GrowthHolder extends Thread {
        volatile StringBuffer armed;
        volatile boolean done;
        volatile String seen = "";

        public void run() {
            try {
                while (!done) {
                    StringBuffer b = armed;
                    if (b == null) {
                        Thread.sleep(1);
                        continue;
                    }
                    armed = null;
                    synchronized (b) {
                        int before = b.length();
                        Thread.sleep(5);
                        if (b.length() != before && seen.length() == 0) {
                            seen = "appended while locked: " + before + " to " + b.length();
                        }
                    }
                }
            } catch (InterruptedException e) {
                seen = "interrupted";
            }
        }
    }

    static String growthBesideAHolder(final String s, int from, int to) throws InterruptedException {
        final GrowthHolder holder = new GrowthHolder();
        final String wait = waitText();
        holder.setPriority(Thread.MAX_PRIORITY);
        holder.start();
        String wrong = "";
        try {
            for (int d = from; d < to && wrong.length() == 0; d++) {
                final int depth = d;
                final String[] result = new String[1];
                Thread t = new Thread() {
                    public void run() {
                        result[0] = descend(depth, s, wait, holder);
                    }
                };
                t.start();
                t.join();
                if (!s.equals(result[0])) wrong = "at depth " + d + ": " + result[0];
            }
        } finally {
            holder.done = true;
            holder.join();
        }
        return wrong.length() > 0 ? wrong : holder.seen;
    }

    static String descend(int d, String s, String wait, GrowthHolder holder) {
        return d > 0 ? descend(d - 1, s, wait, holder) : grownBesideAHolder(s, wait, holder);
    }

    static String grownBesideAHolder(String s, String wait, GrowthHolder holder) {
        StringBuffer b = new StringBuffer(1);
        int spin = 0;
        for (int r = 0; r < 32; r++) {
            spin += wait.indexOf('#');
        }
        holder.armed = b;
        int n = s.length();
        for (int i = 0; i < n; i++) {
            b.append(s.charAt(i));
        }
        holder.armed = null;
        return spin == -32 ? b.toString() : "#";
    }

    // A text whose 32 searches take 20 ms or more (or of 256K characters).
    static String waitText() {
        StringBuffer text = new StringBuffer("x");
        for (;;) {
            String wait = text.toString();
            long start = System.currentTimeMillis();
            for (int r = 0; r < 32; r++) {
                wait.indexOf('#');
            }
            if (System.currentTimeMillis() - start >= 20 || text.length() >= 1 << 18) {
                return wait;
            }
            text.append(text);
        }
    }

    static char characterOf(String s, int i) {
        return s.charAt(i);
    }

    // What append answers waits on the stack while its receiver's local is assigned.
    static String assignedWhileCompared(String s, StringBuffer a, StringBuffer b) {
        int same = 0;
        for (int i = 0; i < s.length(); i++) {
            if (a.append(s.charAt(i)) == (a = b)) {
                same++;
            }
            b = b.append('-');
        }
        return a + "|" + b + "|" + same;
    }

    static String assignedWhileCompared(String s, Chars a, Chars b) {
        int same = 0;
        for (int i = 0; i < s.length(); i++) {
            if (a.append(s.charAt(i)) == (a = b)) {
                same++;
            }
            b = b.append('-');
        }
        return a + "|" + b + "|" + same;
    }

    // One of two buffers chosen in the turn, written and read beside the other.
    static String chosen(String s, StringBuffer a, StringBuffer b) {
        for (int i = 0; i < s.length(); i++) {
            StringBuffer c = (i & 1) == 0 ? a : b;
            c.append(s.charAt(i)).append(a.charAt(i >> 1));
            b.append(c.charAt(c.length() - 1));
        }
        return a + "|" + b;
    }

    static String chosen(String s, Chars a, Chars b) {
        for (int i = 0; i < s.length(); i++) {
            Chars c = (i & 1) == 0 ? a : b;
            c.append(s.charAt(i)).append(a.charAt(i >> 1));
            b.append(c.charAt(c.length() - 1));
        }
        return a + "|" + b;
    }

    // An inner loop whose buffer's local takes append's answer and is passed on every turn.
    static String rotated(String s, StringBuffer a, StringBuffer b) {
        for (int i = 0; i < s.length(); i++) {
            StringBuffer t = a;
            for (int j = 0; j < 3; j++) {
                t = t.append(s.charAt(i));
                a = b;
                b = t;
            }
        }
        return a + "|" + b;
    }

    static String rotated(String s, Chars a, Chars b) {
        for (int i = 0; i < s.length(); i++) {
            Chars t = a;
            for (int j = 0; j < 3; j++) {
                t = t.append(s.charAt(i));
                a = b;
                b = t;
            }
        }
        return a + "|" + b;
    }

    // Longs and ints live across the loop take the callee registers: the buffers' locals
    // may live in frame words.
    static String crowded(String s, StringBuffer a, StringBuffer b, int n) {
        long x = n * 3L, y = x << 33, z = y - 7;
        int p = n + 1, q = n + 2, u = n + 3, v = n + 4, w = n + 5;
        for (int i = 0; i < s.length(); i++) {
            StringBuffer r = a.append(s.charAt(i));
            b.append((char) ('a' + ((i + p + q + u + v + w) & 15))).append(r.charAt(i >> 1));
            StringBuffer t = a;
            a = b;
            b = t;
        }
        return a + "|" + b + "|" + (x + y + z + p + q + u + v + w);
    }

    static String crowded(String s, Chars a, Chars b, int n) {
        long x = n * 3L, y = x << 33, z = y - 7;
        int p = n + 1, q = n + 2, u = n + 3, v = n + 4, w = n + 5;
        for (int i = 0; i < s.length(); i++) {
            Chars r = a.append(s.charAt(i));
            b.append((char) ('a' + ((i + p + q + u + v + w) & 15))).append(r.charAt(i >> 1));
            Chars t = a;
            a = b;
            b = t;
        }
        return a + "|" + b + "|" + (x + y + z + p + q + u + v + w);
    }

    // The buffers swapped every turn until a read past one's end throws out of the loop: the
    // handler finds the locals and append's last answer as the turn left them.
    static String untilThrown(String s, StringBuffer a, StringBuffer b) {
        StringBuffer r = null;
        int i = 0;
        try {
            for (i = 0; i < 1000; i++) {
                r = a.append(b.charAt(i)).append(s.charAt(i));
                StringBuffer t = a;
                a = b;
                b = t;
            }
        } catch (StringIndexOutOfBoundsException e) {
            return i + " " + a + "|" + b + "|" + (r == a ? "a" : r == b ? "b" : "?");
        }
        return "no throw";
    }

    static String untilThrown(String s, Chars a, Chars b) {
        Chars r = null;
        int i = 0;
        try {
            for (i = 0; i < 1000; i++) {
                r = a.append(b.charAt(i)).append(s.charAt(i));
                Chars t = a;
                a = b;
                b = t;
            }
        } catch (StringIndexOutOfBoundsException e) {
            return i + " " + a + "|" + b + "|" + (r == a ? "a" : r == b ? "b" : "?");
        }
        return "no throw";
    }

    /** A plain buffer of characters, for what a StringBuffer should hold. */
    static final class Chars {
        private char[] chars = new char[0];
        private int count;

        Chars append(char c) {
            if (count == chars.length) {
                char[] grown = new char[2 * count + 1];
                System.arraycopy(chars, 0, grown, 0, count);
                chars = grown;
            }
            chars[count++] = c;
            return this;
        }

        Chars append(String s) {
            for (int i = 0; i < s.length(); i++) {
                append(s.charAt(i));
            }
            return this;
        }

        char charAt(int i) {
            if (i < 0 || i >= count) {
                throw new StringIndexOutOfBoundsException();
            }
            return chars[i];
        }

        int length() {
            return count;
        }

        public String toString() {
            return new String(chars, 0, count);
        }
    }

    // append answers its buffer: chained, compared with the receiver, and the receiver's
    // local swapped with another's after each turn's appends (which grow both buffers).
    static String chained(String s, StringBuffer a, StringBuffer b) {
        int same = 0;
        for (int i = 0; i < s.length(); i++) {
            StringBuffer r = a.append(s.charAt(i)).append('.');
            if (r == a && r != b) {
                same++;
            }
            StringBuffer t = a;
            a = b;
            b = t;
        }
        return a + "|" + b + "|" + same;
    }

    static String expectedChained(String s) {
        char[][] out = {new char[s.length() + 1], new char[s.length() + 1]};
        int[] used = new int[2];
        for (int i = 0; i < s.length(); i++) {
            char[] o = out[i & 1];
            o[used[i & 1]++] = s.charAt(i);
            o[used[i & 1]++] = '.';
        }
        int first = s.length() & 1;
        return new String(out[first], 0, used[first]) + "|" + new String(out[1 - first], 0, used[1 - first])
                + "|" + s.length();
    }

    static String copy(String s, StringBuffer b) {
        for (int i = 0; i < s.length(); i++) {
            b.append(s.charAt(i));
        }
        return b.toString();
    }

    static String copyConstant(StringBuffer b) {
        for (int i = 0; i < TEXT.length(); i++) {
            b.append(TEXT.charAt(i));
        }
        return b.toString();
    }

    static String copyArray(char[] chars, StringBuffer b) {
        for (int i = 0; i < chars.length; i++) {
            b.append(chars[i]);
        }
        return b.toString();
    }

    // More ints than the callee registers hold: some live in frame words, one of them kept
    // in a register across the loop.
    static String mix(int n) {
        int a = n, c = n + 1, d = n + 2, e = n + 3, f = n + 4, g = n + 5, h = n + 6, k = n + 7;
        StringBuffer b = new StringBuffer(1);
        for (int i = 0; i < n; i++) {
            b.append((char) ('a' + ((i + a + c + d + e + f + g + h + k + a * c) & 15)));
        }
        return b.toString() + (a + c + d + e + f + g + h + k);
    }

    static String expectedMix(int n) {
        char[] out = new char[n];
        int sum = 8 * n + 28;
        for (int i = 0; i < n; i++) {
            out[i] = (char) ('a' + ((i + sum + n * (n + 1)) & 15));
        }
        return new String(out) + sum;
    }

    static int sumPast(StringBuffer b, int n, int[] at) {
        int sum = 0;
        for (int i = 0; i < n; i++) {
            at[0] = i;
            sum += b.charAt(i);
        }
        return sum;
    }

    static String steppedUntilThrown(StringBuffer b, char base, int step) {
        int i = 0, k = 1, sum = 0, odd = 0;
        try {
            for (i = 0; i < 100; i++) {
                k += step;
                odd = odd * 3 + i;
                sum += b.charAt(i) - base;
            }
        } catch (StringIndexOutOfBoundsException e) {
            return i + " " + k + " " + sum + " " + odd;
        }
        return "no throw";
    }

    static String expectedStepped(int n) {
        int sum = 0, odd = 0;
        for (int i = 0; i <= n; i++) {
            odd = odd * 3 + i;
            sum += i < n ? TEXT.charAt(i) - 'a' : 0;
        }
        return n + " " + (1 + 7 * (n + 1)) + " " + sum + " " + odd;
    }

    // Each turn reads one buffer and writes two, each able to take the rare call.
    static String interleave(StringBuffer in, StringBuffer first, StringBuffer second) {
        int n = in.length();
        for (int i = 0; i < n; i++) {
            first.append(in.charAt(i));
            second.append(in.charAt(n - 1 - i));
        }
        return first.toString() + second.reverse().toString();
    }

    static int sumOf(String s) {
        int sum = 0;
        char[] chars = s.toCharArray();
        for (int i = 0; i < chars.length; i++) {
            sum += chars[i];
        }
        return sum;
    }

    // Another thread holds the buffer's lock when the copy starts and gives it back later:
    // the first append waits in the call.
    static String copyWhileLocked(String s) throws InterruptedException {
        final StringBuffer b = new StringBuffer(1);
        Thread holder = holding(b, "");
        String copied = copy(s, b);
        holder.join();
        return copied;
    }

    static String twoWriters(final int n) throws InterruptedException {
        final StringBuffer b = new StringBuffer(1);
        Thread other = new Thread() {
            public void run() {
                fill(b, 'y', n);
            }
        };
        other.start();
        fill(b, 'x', n);
        other.join();
        int xs = 0, ys = 0;
        for (int i = 0; i < b.length(); i++) {
            if (b.charAt(i) == 'x') {
                xs++;
            } else if (b.charAt(i) == 'y') {
                ys++;
            }
        }
        return b.length() + " " + xs + " " + ys;
    }

    static void fill(StringBuffer b, char c, int n) {
        String letters = new StringBuffer().append(c).append(c).toString();
        for (int i = 0; i < n; i++) {
            b.append(letters.charAt(i & 1));
        }
    }
}
