package rms;

import java.util.Random;
import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordComparator;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordFilter;
import javax.microedition.rms.RecordStore;
import rmstest.StoreFile;

/**
 * Kept-updated enumerations of a store that other threads change at the same time
 * (enumeration_storm_test.py runs it).
 *
 * "churn ROUNDS": two writers replace, add and delete records while a third thread rebuilds
 * enumerations made with a filter, a comparator or both and switches their keeping up off and
 * on, and a fourth walks them with nextRecord. "newest ROUNDS": an adder beside a thread that
 * deletes the newest record as soon as it is there, with the same enumerations kept updated.
 * Every round ends with all threads joined; then each enumeration must list exactly the
 * records a fresh read of the store finds and its filter accepts, each once, in its
 * comparator's order, and walk them all with nextRecord. Prints "faults N" (the first few
 * described) and "checked N" (enumerations checked). A deadlock of the threads hangs the run,
 * which the test's time-out reports.
 */
public final class EnumerationStorm {
    /** Records hold a key in their first byte, and their ID after it. */
    private static final RecordComparator BY_KEY = new RecordComparator() {
        public int compare(byte[] a, byte[] b) {
            return a[0] < b[0] ? PRECEDES : a[0] > b[0] ? FOLLOWS : EQUIVALENT;
        }
    };

    /** Leaves out keys divisible by three. */
    private static final RecordFilter SOME = new RecordFilter() {
        public boolean matches(byte[] record) {
            return record[0] % 3 != 0;
        }
    };

    private static final RecordFilter[] FILTERS = {SOME, null, SOME, null};
    private static final RecordComparator[] ORDERS = {BY_KEY, BY_KEY, null, null};

    private static int faults;
    private static int checked;

    private EnumerationStorm() {
    }

    public static void main(String[] args) throws Exception {
        StoreFile.runAs("storm_");
        String mode = args[0];
        int rounds = Integer.parseInt(args[1]);
        RecordStore store = RecordStore.openRecordStore(mode, true);
        Random random = new Random(rounds);
        for (int i = 0; i < 40; i++) {
            add(store, random);
        }
        RecordEnumeration[] enumerations = new RecordEnumeration[FILTERS.length];
        for (int i = 0; i < enumerations.length; i++) {
            enumerations[i] = store.enumerateRecords(FILTERS[i], ORDERS[i], true);
        }
        for (int round = 0; round < rounds; round++) {
            Thread[] threads = mode.equals("churn") ? churn(store, enumerations, round)
                    : newest(store, round);
            for (int i = 0; i < threads.length; i++) {
                threads[i].start();
            }
            for (int i = 0; i < threads.length; i++) {
                threads[i].join();
            }
            for (int i = 0; i < enumerations.length; i++) {
                check(store, enumerations[i], i, round);
            }
        }
        System.out.println("checked " + checked);
        System.out.println("faults " + faults);
    }

    private static Thread[] churn(final RecordStore store, final RecordEnumeration[] enumerations,
            int round) {
        final boolean[] writing = {true, true};
        Thread[] threads = new Thread[4];
        for (int w = 0; w < 2; w++) {
            final int writer = w;
            final Random random = new Random(round * 2 + w);
            threads[w] = new Thread() {
                public void run() {
                    try {
                        for (int i = 0; i < 30; i++) {
                            int id = 1 + random.nextInt(store.getNextRecordID() - 1);
                            try {
                                if (i % 3 == 0) {
                                    store.setRecord(id, record(random, id), 0, 5);
                                } else if (i % 3 == 1) {
                                    add(store, random);
                                } else {
                                    store.deleteRecord(id);
                                }
                            } catch (InvalidRecordIDException gone) {
                                // Deleted already.
                            }
                        }
                    } catch (Throwable t) {
                        fault("writer: " + t);
                    } finally {
                        synchronized (writing) {
                            writing[writer] = false;
                        }
                    }
                }
            };
        }
        threads[2] = new Thread() {
            public void run() {
                try {
                    for (int n = 0; busy(writing); n++) {
                        RecordEnumeration e = enumerations[n % enumerations.length];
                        e.rebuild();
                        e.keepUpdated(false);
                        e.keepUpdated(true);
                    }
                } catch (Throwable t) {
                    fault("rebuilder: " + t);
                }
            }
        };
        threads[3] = new Thread() {
            public void run() {
                try {
                    for (int n = 0; busy(writing); n++) {
                        RecordEnumeration e = enumerations[n % enumerations.length];
                        e.reset();
                        while (e.hasNextElement()) {
                            try {
                                e.nextRecord();
                            } catch (InvalidRecordIDException raced) {
                                // Deleted between the ID and the read, or the walk ran out.
                            }
                        }
                    }
                } catch (Throwable t) {
                    fault("walker: " + t);
                }
            }
        };
        return threads;
    }

    private static Thread[] newest(final RecordStore store, final int round) {
        final boolean[] adding = {true};
        Thread adder = new Thread() {
            public void run() {
                try {
                    Random random = new Random(round);
                    for (int i = 0; i < 60; i++) {
                        add(store, random);
                    }
                } catch (Throwable t) {
                    fault("adder: " + t);
                } finally {
                    synchronized (adding) {
                        adding[0] = false;
                    }
                }
            }
        };
        Thread deleter = new Thread() {
            public void run() {
                try {
                    while (busy(adding)) {
                        try {
                            store.deleteRecord(store.getNextRecordID() - 1);
                        } catch (InvalidRecordIDException gone) {
                            Thread.yield();
                        }
                    }
                } catch (Throwable t) {
                    fault("deleter: " + t);
                }
            }
        };
        return new Thread[] {adder, deleter};
    }

    private static boolean busy(boolean[] flags) {
        synchronized (flags) {
            for (int i = 0; i < flags.length; i++) {
                if (flags[i]) {
                    return true;
                }
            }
            return false;
        }
    }

    private static void add(RecordStore store, Random random) throws Exception {
        store.addRecord(record(random, store.getNextRecordID()), 0, 5);
    }

    private static byte[] record(Random random, int id) {
        byte[] data = new byte[5];
        data[0] = (byte) random.nextInt(20);
        data[1] = (byte) (id >> 24);
        data[2] = (byte) (id >> 16);
        data[3] = (byte) (id >> 8);
        data[4] = (byte) id;
        return data;
    }

    /**
     * The enumeration against a fresh read of the store: the records its filter accepts,
     * each once, in its comparator's order, each readable through nextRecord.
     */
    private static void check(RecordStore store, RecordEnumeration e, int which, int round)
            throws Exception {
        String what = "round " + round + ", enumeration " + which + ": ";
        int last = store.getNextRecordID();
        boolean[] expected = new boolean[last];
        int count = 0;
        for (int id = 1; id < last; id++) {
            byte[] record;
            try {
                record = store.getRecord(id);
            } catch (InvalidRecordIDException gone) {
                continue;
            }
            if (FILTERS[which] == null || FILTERS[which].matches(record)) {
                expected[id] = true;
                count++;
            }
        }
        checked++;
        if (e.numRecords() != count) {
            fault(what + e.numRecords() + " records listed, " + count + " in the store");
        }
        boolean[] seen = new boolean[last];
        byte[] previous = null;
        e.reset();
        while (e.hasNextElement()) {
            int id = e.nextRecordId();
            if (id <= 0 || id >= last || !expected[id]) {
                fault(what + "record " + id + " listed, not in the store or filtered out");
                continue;
            }
            if (seen[id]) {
                fault(what + "record " + id + " listed twice");
            }
            seen[id] = true;
            byte[] record = store.getRecord(id);
            if (ORDERS[which] != null && previous != null
                    && ORDERS[which].compare(previous, record) == RecordComparator.FOLLOWS) {
                fault(what + "record " + id + " out of order");
            }
            previous = record;
        }
        e.reset();
        try {
            for (int i = e.numRecords(); i > 0; i--) {
                byte[] record = e.nextRecord();
                if (StoreFile.intAt(record, 1) <= 0) {
                    fault(what + "nextRecord answered a record without its ID");
                }
            }
        } catch (InvalidRecordIDException e2) {
            fault(what + "nextRecord failed in a walk of numRecords: " + e2);
        }
        for (int id = 1; id < last; id++) {
            if (expected[id] && !seen[id]) {
                fault(what + "record " + id + " in the store, not listed");
            }
        }
    }

    private static synchronized void fault(String what) {
        if (++faults <= 8) {
            System.out.println("fault: " + what);
        }
    }
}
