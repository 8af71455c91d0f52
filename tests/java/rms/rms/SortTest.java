package rms;

import harness.Check;
import harness.Test;
import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordComparator;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordFilter;
import javax.microedition.rms.RecordStore;

/**
 * Sorted enumerations at scale and across stores: comparators that answer the same whatever
 * they are given, or that pick their answers to make a sort go deep, over 20 000 records
 * held in memory and past what a sort may hold; and two stores whose filters and comparators
 * read each other's store while both are changed and rebuilt.
 */
public final class SortTest implements Test {
    private static final int RECORDS = 20000;
    /** n ceil(log2 n) for RECORDS: what a merge sort may take at most. */
    private static final int MOST_COMPARISONS = 15 * RECORDS;

    public void run() throws Throwable {
        Stores.newSuite("sort");
        // 4-byte records all fit what a sort holds; 260-byte ones (5.2 MB) do not, whatever
        // the heap.
        shapes("held", 4);
        shapes("past the budget", 260);
        longestFirst();
        storesThatReadEachOther();
        changesHeldOnReturn();
        hostileStorm();
    }

    /** Record i: its index in the first four bytes, then padding. */
    private static byte[] record(int i, int length) {
        byte[] data = new byte[length];
        data[0] = (byte) (i >> 24);
        data[1] = (byte) (i >> 16);
        data[2] = (byte) (i >> 8);
        data[3] = (byte) i;
        return data;
    }

    private static int index(byte[] record) {
        return (record[0] << 24) | ((record[1] & 0xff) << 16) | ((record[2] & 0xff) << 8)
                | (record[3] & 0xff);
    }

    /** Answers one thing whatever it is given (throws for "throws"), counting its calls. */
    private static final class Constant implements RecordComparator {
        final String name;
        final int answer;
        int calls;

        Constant(String name, int answer) {
            this.name = name;
            this.answer = answer;
        }

        public int compare(byte[] a, byte[] b) {
            calls++;
            if (answer == 2) {
                throw new RuntimeException("comparator");
            }
            return answer;
        }
    }

    /**
     * An ordering that is decided while the sort runs so as to make it go deep: records
     * start undecided and tie with each other above every decided one; of two undecided ones
     * compared, the one that was not the last pivot-like candidate is decided next, lowest
     * (after the well-known adversary against quicksorts). Its answers never contradict each
     * other, so the result must be in its order.
     */
    private static final class Adversary implements RecordComparator {
        final int[] value;
        final int undecided;
        int decided;
        int candidate = -1;
        int calls;

        Adversary(int n) {
            value = new int[n];
            undecided = n;
            for (int i = 0; i < n; i++) {
                value[i] = undecided;
            }
        }

        public int compare(byte[] a, byte[] b) {
            calls++;
            int x = index(a);
            int y = index(b);
            if (value[x] == undecided && value[y] == undecided) {
                value[x == candidate ? x : y] = decided++;
            }
            if (value[x] == undecided) {
                candidate = x;
            } else if (value[y] == undecided) {
                candidate = y;
            }
            return value[x] < value[y] ? PRECEDES : value[x] > value[y] ? FOLLOWS : EQUIVALENT;
        }
    }

    /**
     * Each shape over RECORDS records of length bytes: every record listed once (a pass per
     * record overflowed the stack past some 3 000 records), at most n ceil(log2 n) comparisons
     * (a pass per record is n squared over 2), ties and throws keeping the order the store
     * lists the records in, and the adversary's order kept.
     */
    private void shapes(String where, int length) throws Exception {
        RecordStore s = RecordStore.openRecordStore("shapes", true);
        for (int i = 0; i < RECORDS; i++) {
            s.addRecord(record(i, length), 0, length);
        }
        Constant[] constants = {
            new Constant("always EQUIVALENT", RecordComparator.EQUIVALENT),
            new Constant("always PRECEDES", RecordComparator.PRECEDES),
            new Constant("always FOLLOWS", RecordComparator.FOLLOWS),
            new Constant("always throwing", 2),
        };
        RecordEnumeration unsorted = s.enumerateRecords(null, null, false);
        int[] listed = ids(unsorted);
        unsorted.destroy();
        for (int c = 0; c < constants.length; c++) {
            String what = constants[c].name + ", " + where;
            RecordEnumeration e = s.enumerateRecords(null, constants[c], false);
            Check.equal(what + ": every record once", "", listedOnce(e));
            Check.that(constants[c].calls <= MOST_COMPARISONS,
                    what + ": " + constants[c].calls + " comparisons");
            int answer = constants[c].answer;
            if (answer == RecordComparator.EQUIVALENT || answer == 2) {
                int[] sorted = ids(e);
                int moved = 0;
                for (int i = 0; i < RECORDS; i++) {
                    if (sorted[i] != listed[i]) {
                        moved++;
                    }
                }
                Check.equal(what + ": places moved from the store's order", 0, moved);
            }
            e.destroy();
        }
        Adversary adversary = new Adversary(RECORDS);
        RecordEnumeration e = s.enumerateRecords(null, adversary, false);
        String what = "the adversary, " + where;
        Check.equal(what + ": every record once", "", listedOnce(e));
        Check.that(adversary.calls <= MOST_COMPARISONS, what + ": " + adversary.calls
                + " comparisons");
        e.reset();
        int previous = -1;
        int wrong = 0;
        while (e.hasNextElement()) {
            int value = adversary.value[index(s.getRecord(e.nextRecordId()))];
            if (value < previous) {
                wrong++;
            }
            previous = value;
        }
        Check.equal(what + ": places out of its order", 0, wrong);
        e.destroy();
        s.closeRecordStore();
        RecordStore.deleteRecordStore("shapes");
    }

    /**
     * Orders records by their index, highest first, keeping the first array it is given for
     * each: which came as a second array (read again), and whether any array kept changed.
     */
    private static final class Keeping implements RecordComparator {
        final byte[][] kept;
        final boolean[] readAgain;

        Keeping(int n) {
            kept = new byte[n][];
            readAgain = new boolean[n];
        }

        public int compare(byte[] a, byte[] b) {
            int x = keep(a);
            int y = keep(b);
            return x > y ? PRECEDES : x < y ? FOLLOWS : EQUIVALENT;
        }

        private int keep(byte[] record) {
            int i = index(record);
            if (kept[i] == null) {
                kept[i] = record;
            } else if (kept[i] != record) {
                readAgain[i] = true;
            }
            return i;
        }
    }

    /**
     * Many 8-byte records (indexes 1 up) and, newest, so first in the order a sort is given,
     * one of longest bytes (index 0), sorted after garbage has filled the heap, so that the
     * sort's budget is set by a collection; the records of indexes from 1 up to heldTo must
     * reach the comparator as one array each. Within the budget that is every short record
     * (a long one first misled the average into halving a range that fits); past it, the
     * older half, which the last part holds (a head longer than the budget let them all go
     * although it could not be held either). The order is the comparator's and no kept
     * array changed.
     */
    private void longestFirst() throws Exception {
        final int n = 2000;
        Object[][] cases = {
            {"a long record within the budget", new Integer(100000), new Integer(n)},
            {"a record past the budget", new Integer(5 << 19), new Integer(n / 2 + 1)},
        };
        for (int c = 0; c < cases.length; c++) {
            String what = (String) cases[c][0];
            int longest = ((Integer) cases[c][1]).intValue();
            int heldTo = ((Integer) cases[c][2]).intValue();
            RecordStore s = RecordStore.openRecordStore("longest first", true);
            for (int i = 1; i < n; i++) {
                s.addRecord(record(i, 8), 0, 8);
            }
            byte[] data = record(0, longest);
            s.addRecord(data, 0, longest);
            data = null;
            // Bounded, whatever the collector does meanwhile.
            byte[] garbage = null;
            for (int k = 0; k < 4096 && Runtime.getRuntime().freeMemory() > 256 * 1024; k++) {
                garbage = new byte[16 * 1024];
            }
            garbage = null;
            Keeping keeping = new Keeping(n);
            RecordEnumeration e = s.enumerateRecords(null, keeping, false);
            int again = 0;
            for (int i = 1; i < heldTo; i++) {
                again += keeping.readAgain[i] ? 1 : 0;
            }
            Check.equal(what + ": held records read again", 0, again);
            int changed = 0;
            for (int i = 1; i < n; i++) {
                changed += keeping.kept[i] == null || Stores.same(keeping.kept[i], record(i, 8))
                        ? 0 : 1;
            }
            Check.equal(what + ": kept arrays changed", 0, changed);
            int wrong = 0;
            for (int i = n - 1; i >= 0; i--) {
                wrong += index(s.getRecord(e.nextRecordId())) == i ? 0 : 1;
            }
            Check.equal(what + ": places out of order", 0, wrong);
            e.destroy();
            s.closeRecordStore();
            RecordStore.deleteRecordStore("longest first");
        }
    }

    /** The IDs of e in its order, from the start. */
    private static int[] ids(RecordEnumeration e) throws Exception {
        int[] ids = new int[e.numRecords()];
        e.reset();
        for (int i = 0; i < ids.length; i++) {
            ids[i] = e.nextRecordId();
        }
        e.reset();
        return ids;
    }

    /** What is wrong with e as a list of the IDs 1..RECORDS, each once. */
    private static String listedOnce(RecordEnumeration e) throws Exception {
        boolean[] seen = new boolean[RECORDS + 1];
        int count = 0;
        while (e.hasNextElement()) {
            int id = e.nextRecordId();
            if (id < 1 || id > RECORDS || seen[id]) {
                return "ID " + id + " at place " + count;
            }
            seen[id] = true;
            count++;
        }
        return count == RECORDS ? "" : count + " listed";
    }

    /**
     * One thread rebuilds a kept-updated sorted enumeration over and over while another adds
     * and deletes records: when an addition or deletion returns, the enumeration holds it,
     * though the rebuilding thread was working on the snapshot when the listener call came.
     */
    private void changesHeldOnReturn() throws Exception {
        final RecordStore s = RecordStore.openRecordStore("held on return", true);
        for (int i = 0; i < 40; i++) {
            s.addRecord(new byte[] {(byte) (i % 9)}, 0, 1);
        }
        RecordComparator byFirst = new RecordComparator() {
            public int compare(byte[] a, byte[] b) {
                // Gives way, so that the changes come while a rebuild is under way.
                Thread.yield();
                return a[0] < b[0] ? PRECEDES : a[0] > b[0] ? FOLLOWS : EQUIVALENT;
            }
        };
        final RecordEnumeration e = s.enumerateRecords(null, byFirst, true);
        final boolean[] stop = {false};
        final Throwable[] failed = {null};
        Thread rebuilder = new Thread() {
            public void run() {
                try {
                    while (true) {
                        synchronized (stop) {
                            if (stop[0]) {
                                return;
                            }
                        }
                        e.rebuild();
                    }
                } catch (Throwable t) {
                    failed[0] = t;
                }
            }
        };
        rebuilder.start();
        int stale = 0;
        for (int k = 0; k < 300; k++) {
            int id = s.addRecord(new byte[] {(byte) (k % 9)}, 0, 1);
            if (e.numRecords() != 41) {
                stale++;
            }
            s.deleteRecord(id);
            if (e.numRecords() != 40) {
                stale++;
            }
        }
        synchronized (stop) {
            stop[0] = true;
        }
        rebuilder.join();
        Check.that(failed[0] == null, "the rebuilding thread: " + failed[0]);
        Check.equal("changes the enumeration did not hold when their call returned", 0, stale);
        Check.equal("the enumeration after", "", EnumerationTest.mismatch(s, e, null, byFirst));
        e.destroy();
        s.closeRecordStore();
        RecordStore.deleteRecordStore("held on return");
    }

    private static final int WRITERS = 50;
    private static final int ENUMERATIONS = 10;

    /**
     * A callback of one of the storm's enumerations: a filter on the first byte and a
     * comparator that, by its kind, orders by the first byte, answers at random, throws
     * RuntimeExceptions, Errors and OutOfMemoryErrors, or asks its own or another
     * enumeration to rebuild from inside.
     */
    private static final class Hostile implements RecordComparator, RecordFilter {
        final int kind;
        final java.util.Random random;
        RecordEnumeration other;
        RecordEnumeration own;
        int calls;

        Hostile(int kind) {
            this.kind = kind;
            random = new java.util.Random(kind);
        }

        public boolean matches(byte[] record) {
            return record[0] % 3 != 0;
        }

        public int compare(byte[] a, byte[] b) {
            int call;
            synchronized (this) {
                call = ++calls;
            }
            switch (kind % 5) {
                case 1:
                    synchronized (random) {
                        return random.nextInt(3) - 1;
                    }
                case 2:
                    if (call % 3 == 0) {
                        throw new RuntimeException("comparator");
                    } else if (call % 3 == 1) {
                        throw new OutOfMemoryError();
                    }
                    throw new Error("comparator");
                case 3:
                    // Neither is known while the enumerations are made.
                    if (call % 40 == 0 && other != null) {
                        other.rebuild();
                    }
                    break;
                case 4:
                    if (call % 40 == 0 && own != null) {
                        own.keepUpdated(true);
                        own.rebuild();
                    }
                    break;
                default:
                    Thread.yield();
            }
            return a[0] < b[0] ? PRECEDES : a[0] > b[0] ? FOLLOWS : EQUIVALENT;
        }

        /** The order a fresh read can be held to: none for answers at random or throws. */
        RecordComparator checkedOrder() {
            return kind % 5 == 1 || kind % 5 == 2 ? null : new RecordComparator() {
                public int compare(byte[] a, byte[] b) {
                    return a[0] < b[0] ? PRECEDES : a[0] > b[0] ? FOLLOWS : EQUIVALENT;
                }
            };
        }
    }

    /**
     * Fifty threads add, change and delete records of one store while ten kept-updated
     * enumerations with hostile filters and comparators follow it and a thread interrupts the
     * writers now and then: no writer fails or stops for good, and each enumeration matches a
     * fresh read of the store after (each record once; in order where the comparator has one).
     */
    private void hostileStorm() throws Exception {
        final RecordStore s = RecordStore.openRecordStore("storm", true);
        for (int i = 0; i < 40; i++) {
            s.addRecord(new byte[] {(byte) ((i * 7) % 31)}, 0, 1);
        }
        Hostile[] callbacks = new Hostile[ENUMERATIONS];
        RecordEnumeration[] es = new RecordEnumeration[ENUMERATIONS];
        for (int k = 0; k < ENUMERATIONS; k++) {
            callbacks[k] = new Hostile(k);
            es[k] = s.enumerateRecords(k % 2 == 0 ? callbacks[k] : null, callbacks[k], true);
            callbacks[k].own = es[k];
        }
        for (int k = 0; k < ENUMERATIONS; k++) {
            callbacks[k].other = es[(k + 1) % ENUMERATIONS];
        }
        final Thread[] writers = new Thread[WRITERS];
        final Throwable[] failed = new Throwable[WRITERS];
        final int[] finished = {0};
        for (int w = 0; w < WRITERS; w++) {
            final int me = w;
            writers[w] = new Thread() {
                public void run() {
                    try {
                        for (int k = 0; k < 8; k++) {
                            byte[] data = {(byte) ((me * 5 + k * 11) % 31)};
                            int id = s.addRecord(data, 0, 1);
                            data[0] = (byte) ((data[0] + 13) % 31);
                            s.setRecord(id, data, 0, 1);
                            if (k % 2 == 0) {
                                s.deleteRecord(id);
                            }
                        }
                    } catch (Throwable t) {
                        failed[me] = t;
                    } finally {
                        synchronized (finished) {
                            finished[0]++;
                            finished.notifyAll();
                        }
                    }
                }
            };
        }
        Thread interrupter = new Thread() {
            public void run() {
                for (int k = 0; ; k++) {
                    synchronized (finished) {
                        if (finished[0] == WRITERS) {
                            return;
                        }
                    }
                    writers[k % WRITERS].interrupt();
                    Thread.yield();
                }
            }
        };
        for (int w = 0; w < WRITERS; w++) {
            writers[w].start();
        }
        interrupter.start();
        long lastMove = System.currentTimeMillis();
        int lastCount = -1;
        synchronized (finished) {
            while (finished[0] < WRITERS) {
                long now = System.currentTimeMillis();
                if (finished[0] != lastCount) {
                    lastCount = finished[0];
                    lastMove = now;
                } else if (now - lastMove > 120000) {
                    Check.fail("stuck for two minutes: " + finished[0] + " of " + WRITERS
                            + " writers done");
                    return;
                }
                finished.wait(5000);
            }
        }
        interrupter.join();
        for (int w = 0; w < WRITERS; w++) {
            Check.that(failed[w] == null, "writer " + w + ": " + failed[w]);
        }
        for (int k = 0; k < ENUMERATIONS; k++) {
            Check.equal("enumeration " + k + " against the store", "",
                    EnumerationTest.mismatch(s, es[k], k % 2 == 0 ? callbacks[k] : null,
                            callbacks[k].checkedOrder()));
            es[k].destroy();
        }
        s.closeRecordStore();
        RecordStore.deleteRecordStore("storm");
    }

    // Two stores whose callbacks read each other's store.

    private static final int CROSS_RECORDS = 60;
    private static final int ROUNDS = 150;

    /** By first byte; every call reads the other store first. */
    private static final class Reading implements RecordComparator, RecordFilter {
        RecordStore other;

        public int compare(byte[] a, byte[] b) {
            look();
            return a[0] < b[0] ? PRECEDES : a[0] > b[0] ? FOLLOWS : EQUIVALENT;
        }

        /** Leaves out first bytes that are multiples of 5. */
        public boolean matches(byte[] record) {
            look();
            return record[0] % 5 != 0;
        }

        private void look() {
            try {
                other.getRecord(1 + other.getNumRecords() % CROSS_RECORDS);
            } catch (InvalidRecordIDException gone) {
                // Deleted meanwhile: the read happened all the same.
            } catch (Exception e) {
                Check.fail("reading the other store: " + e);
            }
        }
    }

    /** Changes its store and rebuilds its enumeration, round after round. */
    private static final class Changer extends Thread {
        final RecordStore store;
        final RecordEnumeration e;
        final Object progress;
        volatile int round;
        volatile String step = "starting";
        volatile boolean done;
        Throwable failed;

        Changer(RecordStore store, RecordEnumeration e, Object progress) {
            this.store = store;
            this.e = e;
            this.progress = progress;
        }

        public void run() {
            try {
                for (round = 0; round < ROUNDS; round++) {
                    int id = 1 + (round * 7) % CROSS_RECORDS;
                    byte[] data = {(byte) ((round * 13) % 23), (byte) round};
                    step = "set " + id;
                    store.setRecord(id, data, 0, data.length);
                    step = "add";
                    int added = store.addRecord(data, 0, data.length);
                    step = "delete " + added;
                    store.deleteRecord(added);
                    step = "rebuild";
                    e.rebuild();
                    if (round % 10 == 5) {
                        step = "stop following";
                        e.keepUpdated(false);
                        step = "follow again";
                        e.keepUpdated(true);
                    }
                    synchronized (progress) {
                        progress.notifyAll();
                    }
                }
            } catch (Throwable t) {
                failed = t;
            } finally {
                done = true;
                synchronized (progress) {
                    progress.notifyAll();
                }
            }
        }
    }

    /**
     * Each store's kept-updated enumeration filters and sorts with callbacks that read the
     * other store; one thread per store changes it and rebuilds its enumeration. A callback
     * ran under its own store's lock, so the two threads took the two locks in opposite
     * orders and stopped for good. A watchdog fails the test when neither thread moves for a
     * minute, naming where each stands; after the rounds each enumeration matches a fresh
     * read of its store.
     */
    private void storesThatReadEachOther() throws Exception {
        RecordStore[] stores = {
            RecordStore.openRecordStore("cross-a", true),
            RecordStore.openRecordStore("cross-b", true),
        };
        Reading[] callbacks = {new Reading(), new Reading()};
        for (int k = 0; k < 2; k++) {
            for (int i = 0; i < CROSS_RECORDS; i++) {
                stores[k].addRecord(new byte[] {(byte) ((i * 11) % 23)}, 0, 1);
            }
            callbacks[k].other = stores[1 - k];
        }
        Object progress = new Object();
        Changer[] changers = new Changer[2];
        for (int k = 0; k < 2; k++) {
            RecordEnumeration e = stores[k].enumerateRecords(callbacks[k], callbacks[k], true);
            changers[k] = new Changer(stores[k], e, progress);
        }
        changers[0].start();
        changers[1].start();
        int lastRounds = -1;
        long lastMove = System.currentTimeMillis();
        synchronized (progress) {
            while (!changers[0].done || !changers[1].done) {
                int rounds = changers[0].round + changers[1].round;
                long now = System.currentTimeMillis();
                if (rounds != lastRounds) {
                    lastRounds = rounds;
                    lastMove = now;
                } else if (now - lastMove > 60000) {
                    // The stores' locks may be held for good: leave them as they are.
                    Check.fail("stuck for a minute: store a's thread at round "
                            + changers[0].round + ", " + changers[0].step
                            + "; store b's at round " + changers[1].round + ", "
                            + changers[1].step);
                    return;
                }
                progress.wait(5000);
            }
        }
        for (int k = 0; k < 2; k++) {
            String name = k == 0 ? "store a" : "store b";
            Check.that(changers[k].failed == null, name + "'s thread: " + changers[k].failed);
            Check.equal(name + "'s enumeration against the store", "",
                    EnumerationTest.mismatch(stores[k], changers[k].e, callbacks[k],
                            callbacks[k]));
            changers[k].e.destroy();
        }
        for (int k = 0; k < 2; k++) {
            stores[k].closeRecordStore();
        }
        RecordStore.deleteRecordStore("cross-a");
        RecordStore.deleteRecordStore("cross-b");
    }
}
