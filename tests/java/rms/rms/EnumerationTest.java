package rms;

import harness.Check;
import harness.Test;
import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordComparator;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordFilter;
import javax.microedition.rms.RecordStore;

/** Enumerations: cursor rules, filters and comparators, following the store, destroy. */
public final class EnumerationTest implements Test {
    private static final RecordComparator BY_FIRST_BYTE = new RecordComparator() {
        public int compare(byte[] a, byte[] b) {
            return a[0] < b[0] ? PRECEDES : a[0] > b[0] ? FOLLOWS : EQUIVALENT;
        }
    };

    /** Keeps even first bytes; a first byte of 13 makes it throw. */
    private static final RecordFilter EVEN = new RecordFilter() {
        public boolean matches(byte[] record) {
            if (record[0] == 13) {
                throw new RuntimeException("filter");
            }
            return record[0] % 2 == 0;
        }
    };

    private RecordStore store;

    public void run() throws Throwable {
        Stores.newSuite("enum");
        store = RecordStore.openRecordStore("e", true);
        for (int i = 1; i <= 3; i++) {
            add(i);
        }
        cursor();
        keptUpdated();
        walksThatChangeTheStore();
        filterAndSort();
        sortingManyRecords();
        sortingWhileAnotherThreadWrites();
        destroyed();
        store.closeRecordStore();
    }

    private int add(int first) throws Exception {
        return store.addRecord(new byte[] {(byte) first}, 0, 1);
    }

    private void cursor() throws Exception {
        RecordEnumeration e = store.enumerateRecords(null, null, false);
        Check.equal("count", 3, e.numRecords());
        Check.that(e.hasPreviousElement(), "fresh: a previous element");
        Check.equal("previous of a fresh enumeration: the last", 1, e.previousRecordId());
        e.reset();
        Check.equal("newest block first", 3, e.nextRecordId());
        try {
            e.previousRecordId();
            Check.fail("previous after one next");
        } catch (InvalidRecordIDException expected) {
            // prevIndex is -1.
        }
        e.reset();
        Check.equal("first", 3, e.nextRecordId());
        Check.equal("second", 2, e.nextRecordId());
        Check.equal("third", 1, e.nextRecordId());
        Check.that(!e.hasNextElement(), "at the end");
        try {
            e.nextRecordId();
            Check.fail("next past the end");
        } catch (InvalidRecordIDException expected) {
            // End.
        }
        e.reset();
        Check.that(Stores.same(new byte[] {3}, e.nextRecord()), "nextRecord fetches the record");
        e.destroy();
    }

    private void keptUpdated() throws Exception {
        RecordEnumeration e = store.enumerateRecords(null, null, true);
        Check.that(e.isKeptUpdated(), "kept updated");
        e.nextRecordId();
        e.nextRecordId();
        int added = add(4);
        Check.equal("an insertion in front moves the cursor", 1, e.nextRecordId());
        e.reset();
        Check.equal("the new record comes first", added, e.nextRecordId());
        e.nextRecordId();
        e.nextRecordId();
        store.deleteRecord(2);
        Check.equal("a deletion before the cursor keeps it on its element", 1, e.nextRecordId());
        Check.equal("count follows", 3, e.numRecords());
        e.keepUpdated(false);
        add(5);
        Check.equal("no longer follows", 3, e.numRecords());
        e.rebuild();
        Check.equal("rebuilt", 4, e.numRecords());
        e.destroy();
    }

    /**
     * Walks over a kept-updated enumeration that change the store at every step: each record
     * of the walk comes once, whatever the change. The store holds records with first bytes
     * 1 to 4 (in that order without a comparator, since the walk starts at the newest).
     */
    private void walksThatChangeTheStore() throws Exception {
        // change at each step, comparator, what the walk must see (first bytes)
        Object[][] walks = {
            {"set the visited record", null, "4 3 2 1 "},
            {"set the visited record", BY_FIRST_BYTE, "1 2 3 4 "},
            {"add a record", null, "4 3 2 1 "},
            {"delete the next record", null, "4 2 "},
            {"delete the next record", BY_FIRST_BYTE, "1 3 "},
            {"delete the visited record", null, "4 3 2 1 "},
        };
        for (int w = 0; w < walks.length; w++) {
            String change = (String) walks[w][0];
            RecordComparator order = (RecordComparator) walks[w][1];
            RecordStore s = RecordStore.openRecordStore("walk" + w, true);
            for (int i = 1; i <= 4; i++) {
                s.addRecord(new byte[] {(byte) i}, 0, 1);
            }
            RecordEnumeration e = s.enumerateRecords(null, order, true);
            StringBuffer seen = new StringBuffer();
            for (int steps = 0; e.hasNextElement() && steps < 10; steps++) {
                int id = e.nextRecordId();
                byte[] record = s.getRecord(id);
                seen.append(record[0]).append(' ');
                if (change.startsWith("set")) {
                    s.setRecord(id, record, 0, 1);
                } else if (change.startsWith("add")) {
                    s.addRecord(new byte[] {9}, 0, 1);
                } else if (change.equals("delete the visited record")) {
                    s.deleteRecord(id);
                } else if (e.hasNextElement()) {
                    int next = e.nextRecordId();
                    e.previousRecordId();
                    s.deleteRecord(next);
                }
            }
            Check.equal(change + (order != null ? ", sorted" : ""), walks[w][2], seen.toString());
            e.destroy();
            s.closeRecordStore();
            RecordStore.deleteRecordStore("walk" + w);
        }
    }

    private void filterAndSort() throws Exception {
        add(13);
        add(8);
        add(6);
        RecordEnumeration e = store.enumerateRecords(EVEN, BY_FIRST_BYTE, true);
        StringBuffer order = new StringBuffer();
        while (e.hasNextElement()) {
            order.append(e.nextRecord()[0]).append(' ');
        }
        Check.equal("even records sorted; the throwing one left out", "4 6 8 ", order.toString());
        int thirteen = add(13);
        Check.equal("a throwing filter lets an added record in", 4, e.numRecords());
        store.setRecord(thirteen, new byte[] {7}, 0, 1);
        Check.equal("a change re-applies the filter", 3, e.numRecords());
        int two = add(2);
        e.reset();
        Check.equal("inserted in order", two, e.nextRecordId());
        e.destroy();
    }

    /** By the first byte; throws when either record's first byte is 5. */
    private static final RecordComparator THROWING = new RecordComparator() {
        public int compare(byte[] a, byte[] b) {
            if (a[0] == 5 || b[0] == 5) {
                throw new RuntimeException("comparator");
            }
            return BY_FIRST_BYTE.compare(a, b);
        }
    };

    /**
     * 300 records in 23 keys, every fifth 80 KB long so that together (4.8 MB) they pass what a
     * sort holds in memory, whatever the heap (4 MB at most): sorted by key, the order is exactly the quicksort's with every record
     * fetched for every comparison (sorted() below), ties and a comparator that throws
     * included.
     */
    private void sortingManyRecords() throws Exception {
        RecordStore s = RecordStore.openRecordStore("sort", true);
        for (int i = 0; i < 300; i++) {
            byte[] record = new byte[i % 5 == 3 ? 80000 : 3];
            record[0] = (byte) ((i * 7919) % 23);
            record[1] = (byte) i;
            s.addRecord(record, 0, record.length);
        }
        RecordComparator[] orders = {BY_FIRST_BYTE, THROWING};
        for (int o = 0; o < orders.length; o++) {
            RecordEnumeration e = s.enumerateRecords(null, orders[o], false);
            int[] expected = sorted(s, orders[o]);
            Check.equal("count", expected.length, e.numRecords());
            int previous = -1;
            for (int i = 0; i < expected.length; i++) {
                int id = e.nextRecordId();
                Check.equal("sorted, place " + i + (o == 0 ? "" : ", throwing"), expected[i], id);
                int key = s.getRecord(id)[0];
                Check.that(o != 0 || key >= previous, "keys ascending at " + i);
                previous = key;
            }
            e.destroy();
        }
        s.closeRecordStore();
        RecordStore.deleteRecordStore("sort");
    }

    /**
     * A sort reads its records through windows of the file that a change makes stale: sorts
     * while another thread replaces records with longer and shorter ones (blocks split, move
     * and are freed) must only ever see whole records. Every record's bytes all hold its ID's
     * low byte, so a record read from a stale window or a mix of two states shows.
     */
    private void sortingWhileAnotherThreadWrites() throws Exception {
        final RecordStore s = RecordStore.openRecordStore("race", true);
        final int records = 600;
        for (int id = 1; id <= records; id++) {
            s.addRecord(uniform(id, 10 + id % 90), 0, 10 + id % 90);
        }
        final StringBuffer torn = new StringBuffer();
        final boolean[] writing = {true};
        Thread writer = new Thread() {
            public void run() {
                try {
                    for (int k = 0; k < 1500; k++) {
                        int id = 1 + (k * 7919) % records;
                        int length = 1 + (k * 37) % 300;
                        s.setRecord(id, uniform(id, length), 0, length);
                    }
                } catch (Exception e) {
                    torn.append("writer: ").append(e);
                } finally {
                    synchronized (writing) {
                        writing[0] = false;
                    }
                }
            }
        };
        RecordComparator checking = new RecordComparator() {
            public int compare(byte[] a, byte[] b) {
                check(a);
                check(b);
                return a[0] < b[0] ? PRECEDES : a[0] > b[0] ? FOLLOWS : EQUIVALENT;
            }

            private void check(byte[] record) {
                for (int i = 1; i < record.length; i++) {
                    if (record[i] != record[0]) {
                        synchronized (torn) {
                            torn.append("a record of ").append(record.length)
                                    .append(" bytes mixed at ").append(i).append(' ');
                        }
                        return;
                    }
                }
            }
        };
        writer.start();
        int sorts = 0;
        while (true) {
            synchronized (writing) {
                if (!writing[0] && sorts > 0) {
                    break;
                }
            }
            RecordEnumeration e = s.enumerateRecords(null, checking, false);
            Check.equal("records while another thread writes", records, e.numRecords());
            e.destroy();
            sorts++;
        }
        writer.join();
        Check.equal("whole records in " + sorts + " sorts", "", torn.toString());
        for (int id = 1; id <= records; id++) {
            byte[] record = s.getRecord(id);
            Check.that(record[0] == (byte) id && record[record.length - 1] == (byte) id,
                    "record " + id + " after the race");
        }
        s.closeRecordStore();
        RecordStore.deleteRecordStore("race");
    }

    private static byte[] uniform(int id, int length) {
        byte[] record = new byte[length];
        for (int i = 0; i < length; i++) {
            record[i] = (byte) id;
        }
        return record;
    }

    /**
     * The store's IDs (newest block first) in quicksort order, fetching both records of every
     * comparison from the store; a comparator that throws answers what the scan looks for.
     */
    private static int[] sorted(RecordStore s, RecordComparator order) throws Exception {
        RecordEnumeration all = s.enumerateRecords(null, null, false);
        int[] ids = new int[all.numRecords()];
        for (int i = 0; i < ids.length; i++) {
            ids[i] = all.nextRecordId();
        }
        all.destroy();
        quicksort(s, order, ids, 0, ids.length - 1);
        return ids;
    }

    private static void quicksort(RecordStore s, RecordComparator order, int[] ids, int lo,
            int hi) throws Exception {
        if (hi <= lo) {
            return;
        }
        byte[] pivot = s.getRecord(ids[(lo + hi) / 2]);
        int i = lo;
        int j = hi;
        while (i <= j) {
            while (i < hi && answer(order, s.getRecord(ids[i]), pivot, RecordComparator.PRECEDES)
                    == RecordComparator.PRECEDES) {
                i++;
            }
            while (j > lo && answer(order, s.getRecord(ids[j]), pivot, RecordComparator.FOLLOWS)
                    == RecordComparator.FOLLOWS) {
                j--;
            }
            if (i <= j) {
                int swapped = ids[i];
                ids[i] = ids[j];
                ids[j] = swapped;
                i++;
                j--;
            }
        }
        if (lo < j) {
            quicksort(s, order, ids, lo, j);
        }
        if (i < hi) {
            quicksort(s, order, ids, i, hi);
        }
    }

    private static int answer(RecordComparator order, byte[] a, byte[] b, int sought) {
        try {
            return order.compare(a, b);
        } catch (RuntimeException e) {
            return sought;
        }
    }

    private void destroyed() throws Exception {
        RecordEnumeration e = store.enumerateRecords(null, null, false);
        e.destroy();
        String[] calls = {"numRecords", "nextRecordId", "previousRecordId", "hasNextElement",
            "hasPreviousElement", "reset", "rebuild", "keepUpdated", "isKeptUpdated", "destroy"};
        for (int i = 0; i < calls.length; i++) {
            try {
                call(e, i);
                Check.fail(calls[i] + " after destroy");
            } catch (IllegalStateException expected) {
                // Destroyed.
            }
        }
        RecordEnumeration open = store.enumerateRecords(null, null, false);
        RecordStore again = RecordStore.openRecordStore("e", false);
        again.closeRecordStore();
        Check.that(open.hasNextElement(), "the store is still open once");
    }

    private static void call(RecordEnumeration e, int which) throws Exception {
        switch (which) {
            case 0: e.numRecords(); break;
            case 1: e.nextRecordId(); break;
            case 2: e.previousRecordId(); break;
            case 3: e.hasNextElement(); break;
            case 4: e.hasPreviousElement(); break;
            case 5: e.reset(); break;
            case 6: e.rebuild(); break;
            case 7: e.keepUpdated(true); break;
            case 8: e.isKeptUpdated(); break;
            default: e.destroy(); break;
        }
    }
}
