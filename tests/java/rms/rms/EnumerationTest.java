package rms;

import harness.Check;
import harness.Test;
import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordComparator;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordFilter;
import javax.microedition.rms.RecordListener;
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
        throwingFilter();
        sortingManyRecords();
        sortingWhileAnotherThreadWrites();
        callbacksThatActOnTheStore();
        snapshotsWhoseComparatorActs();
        listenerCallsOutOfOrder();
        callbacksThatMoveOtherRecords();
        blockedComparator();
        rebuildCutShortByMemory();
        destroyed();
        store.closeRecordStore();
        sharedStoreBlockedCallback(true);
        sharedStoreBlockedCallback(false);
        walkWhileAnotherThreadWrites(null);
        walkWhileAnotherThreadWrites(BY_FIRST_BYTE);
        behindByTheWindow();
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
        store.setRecord(thirteen, new byte[] {7}, 0, 1);
        Check.equal("a change re-applies the filter", 3, e.numRecords());
        store.setRecord(thirteen, new byte[] {10}, 0, 1);
        Check.equal("a record changed to match comes in", 4, e.numRecords());
        e.reset();
        for (int i = 0; i < 3; i++) {
            e.nextRecordId();
        }
        Check.equal("in its place by the order", thirteen, e.nextRecordId());
        store.setRecord(thirteen, new byte[] {7}, 0, 1);
        int two = add(2);
        e.reset();
        Check.equal("inserted in order", two, e.nextRecordId());
        e.destroy();
    }

    /**
     * A filter that throws leaves the record out on every path that applies it, followed or
     * not, sorted or not: the first build, an addition, a listed record changed so that the
     * filter throws, a rebuild.
     */
    private void throwingFilter() throws Exception {
        RecordStore s = RecordStore.openRecordStore("throwing filter", true);
        s.addRecord(new byte[] {4}, 0, 1);
        s.addRecord(new byte[] {13}, 0, 1);
        int eight = s.addRecord(new byte[] {8}, 0, 1);
        RecordEnumeration[] es = {
            s.enumerateRecords(EVEN, null, true),
            s.enumerateRecords(EVEN, BY_FIRST_BYTE, true),
            s.enumerateRecords(EVEN, null, false),
        };
        String[] names = {"followed", "followed, sorted", "not followed"};
        // Step, then the first bytes each enumeration lists (sorted to compare).
        String[][] table = {
            {"the first build", "4 8", "4 8", "4 8"},
            {"an addition", "4 8", "4 8", "4 8"},
            {"a listed record changed", "4", "4", "4 13"},
            {"a rebuild", "4", "4", "4"},
        };
        for (int step = 0; step < table.length; step++) {
            if (step == 1) {
                s.addRecord(new byte[] {13}, 0, 1);
            } else if (step == 2) {
                s.setRecord(eight, new byte[] {13}, 0, 1);
            } else if (step == 3) {
                for (int k = 0; k < es.length; k++) {
                    es[k].rebuild();
                }
            }
            for (int k = 0; k < es.length; k++) {
                Check.equal(table[step][0] + ", " + names[k], table[step][k + 1],
                        firstBytes(s, es[k]));
            }
        }
        for (int k = 0; k < es.length; k++) {
            es[k].destroy();
        }
        s.closeRecordStore();
        RecordStore.deleteRecordStore("throwing filter");
    }

    /** The first bytes of e's records, ascending, a space between. */
    private static String firstBytes(RecordStore s, RecordEnumeration e) throws Exception {
        int[] bytes = new int[e.numRecords()];
        e.reset();
        for (int i = 0; i < bytes.length; i++) {
            bytes[i] = s.getRecord(e.nextRecordId())[0];
        }
        e.reset();
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < bytes.length; i++) {
            int low = i;
            for (int j = i + 1; j < bytes.length; j++) {
                if (bytes[j] < bytes[low]) {
                    low = j;
                }
            }
            int b = bytes[low];
            bytes[low] = bytes[i];
            bytes[i] = b;
            text.append(i == 0 ? "" : " ").append(b);
        }
        return text.toString();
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
     * sort holds in memory, whatever the heap (4 MB at most): sorted by key, the order is exactly the plain merge sort's with every
     * record fetched for every comparison (sorted() below), ties and a comparator that throws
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
     * The store's IDs (newest block first) merge sorted, fetching both records of every
     * comparison from the store: the first half of a range (n / 2 places) sorted, then the
     * rest, then the two merged taking from the first unless its head follows the second's; a
     * comparator that throws counts as a tie.
     */
    private static int[] sorted(RecordStore s, RecordComparator order) throws Exception {
        RecordEnumeration all = s.enumerateRecords(null, null, false);
        int[] ids = new int[all.numRecords()];
        for (int i = 0; i < ids.length; i++) {
            ids[i] = all.nextRecordId();
        }
        all.destroy();
        mergeSort(s, order, ids, 0, ids.length);
        return ids;
    }

    private static void mergeSort(RecordStore s, RecordComparator order, int[] ids, int lo,
            int n) throws Exception {
        if (n < 2) {
            return;
        }
        int middle = lo + n / 2;
        int last = lo + n;
        mergeSort(s, order, ids, lo, n / 2);
        mergeSort(s, order, ids, middle, n - n / 2);
        int[] merged = new int[n];
        int i = lo;
        int j = middle;
        int k = 0;
        while (i < middle && j < last) {
            if (answer(order, s.getRecord(ids[i]), s.getRecord(ids[j]),
                    RecordComparator.EQUIVALENT) == RecordComparator.FOLLOWS) {
                merged[k++] = ids[j++];
            } else {
                merged[k++] = ids[i++];
            }
        }
        while (i < middle) {
            merged[k++] = ids[i++];
        }
        while (j < last) {
            merged[k++] = ids[j++];
        }
        System.arraycopy(merged, 0, ids, lo, n);
    }

    private static int answer(RecordComparator order, byte[] a, byte[] b, int sought) {
        try {
            return order.compare(a, b);
        } catch (RuntimeException e) {
            return sought;
        }
    }

    /**
     * A comparator by the first byte that acts once, at its first call after it is armed: on
     * the store (set, delete or add a record) or on its own enumeration (rebuild it, stop its
     * following the store, destroy it), or it throws at every call for records of 5.
     */
    private static final class Acting implements RecordComparator {
        final RecordStore s;
        final String act;
        RecordEnumeration e;
        boolean armed;

        Acting(RecordStore s, String act) {
            this.s = s;
            this.act = act;
        }

        public int compare(byte[] a, byte[] b) {
            if (act.equals("throw")) {
                return THROWING.compare(a, b);
            }
            if (armed && act.equals("rebuild at every call")) {
                e.rebuild();
            } else if (armed) {
                armed = false;
                try {
                    if (act.equals("set")) {
                        s.setRecord(2, new byte[] {9}, 0, 1);
                    } else if (act.equals("delete")) {
                        s.deleteRecord(3);
                    } else if (act.equals("add")) {
                        s.addRecord(new byte[] {4}, 0, 1);
                    } else if (act.equals("rebuild")) {
                        e.rebuild();
                    } else if (act.equals("stop following")) {
                        e.keepUpdated(false);
                    } else {
                        e.destroy();
                    }
                } catch (Exception failed) {
                    Check.fail(act + " from the comparator: " + failed);
                }
            }
            return BY_FIRST_BYTE.compare(a, b);
        }
    }

    /**
     * A comparator that acts on the store or on its enumeration from inside (Acting), while
     * the enumeration is first built, while it is rebuilt, and while it follows an addition:
     * nothing escapes to the caller or to the thread that changed the store, and an
     * enumeration still following the store lists exactly its records, each once, in order
     * (against a fresh read of the store). A comparator that asks for a rebuild at every call
     * leaves one asked for when the worker's rounds end: the reads after must not take it up
     * (each would reset the cursor, and a walk would never end).
     */
    private void callbacksThatActOnTheStore() throws Exception {
        String[] acts = {"set", "delete", "add", "rebuild", "stop following", "destroy",
            "rebuild at every call", "throw"};
        String[] phases = {"built", "rebuilt", "following an addition"};
        for (int a = 0; a < acts.length; a++) {
            for (int phase = 0; phase < phases.length; phase++) {
                String what = acts[a] + " from the comparator while " + phases[phase];
                boolean onItself = a >= 3 && a < 7;
                if (phase == 0 && onItself) {
                    continue;
                }
                RecordStore s = RecordStore.openRecordStore("acts", true);
                for (int i = 0; i < 12; i++) {
                    s.addRecord(new byte[] {(byte) (i * 5 % 11)}, 0, 1);
                }
                Acting order = new Acting(s, acts[a]);
                order.armed = phase == 0;
                RecordEnumeration e = s.enumerateRecords(null, order, true);
                order.e = e;
                order.armed = phase > 0;
                try {
                    if (phase == 1) {
                        e.rebuild();
                    } else {
                        s.addRecord(new byte[] {6}, 0, 1);
                    }
                } catch (Exception escaped) {
                    Check.fail(what + ": " + escaped);
                }
                if (acts[a].equals("destroy")) {
                    try {
                        e.numRecords();
                        Check.fail(what + ": still usable");
                    } catch (IllegalStateException expected) {
                        // Destroyed from inside.
                    }
                } else if (e.isKeptUpdated()) {
                    // A change is caught up with when the enumeration is next read: the
                    // comparator acts there, before the store is read to compare.
                    e.numRecords();
                    Check.equal(what, "", mismatch(s, e, null,
                            acts[a].equals("throw") ? null : BY_FIRST_BYTE));
                    e.destroy();
                } else {
                    Check.that(acts[a].equals("stop following"), what + ": stopped following");
                    e.destroy();
                }
                s.closeRecordStore();
                RecordStore.deleteRecordStore("acts");
            }
        }
    }

    /**
     * A sort that does not follow the store, its comparator changing the store once: every ID
     * of the snapshot comes once (a deleted record ends the sort where it is, as a failed read
     * does), and nothing escapes to the caller.
     */
    private void snapshotsWhoseComparatorActs() throws Exception {
        String[] acts = {"set", "delete", "add"};
        for (int a = 0; a < acts.length; a++) {
            RecordStore s = RecordStore.openRecordStore("acts", true);
            for (int i = 0; i < 12; i++) {
                s.addRecord(new byte[] {(byte) (i * 5 % 11)}, 0, 1);
            }
            Acting order = new Acting(s, acts[a]);
            order.armed = true;
            RecordEnumeration e = s.enumerateRecords(null, order, false);
            Check.equal(acts[a] + " from a snapshot's comparator: its records", 12, e.numRecords());
            boolean[] seen = new boolean[20];
            while (e.hasNextElement()) {
                int id = e.nextRecordId();
                Check.that(!seen[id], acts[a] + " from a snapshot's comparator: " + id + " once");
                seen[id] = true;
            }
            e.destroy();
            s.closeRecordStore();
            RecordStore.deleteRecordStore("acts");
        }
    }

    /**
     * How the enumeration differs from a fresh read of the store: every record the filter
     * accepts listed once, none missing, in order (when there is one); "" when it does not.
     */
    static String mismatch(RecordStore s, RecordEnumeration e, RecordFilter filter,
            RecordComparator order) throws Exception {
        int last = s.getNextRecordID();
        boolean[] listed = new boolean[last];
        StringBuffer wrong = new StringBuffer();
        byte[] previous = null;
        e.reset();
        int count = 0;
        while (e.hasNextElement()) {
            int id = e.nextRecordId();
            count++;
            byte[] record;
            try {
                record = s.getRecord(id);
            } catch (InvalidRecordIDException gone) {
                wrong.append(id).append(" listed, not in the store; ");
                continue;
            }
            if (listed[id]) {
                wrong.append(id).append(" listed twice; ");
            }
            listed[id] = true;
            if (order != null && previous != null
                    && order.compare(previous, record) == RecordComparator.FOLLOWS) {
                wrong.append(id).append(" out of order; ");
            }
            previous = record;
        }
        for (int id = 1; id < last; id++) {
            try {
                byte[] record = s.getRecord(id);
                if (filter != null && !filter.matches(record)) {
                    continue;
                }
            } catch (InvalidRecordIDException gone) {
                continue;
            }
            if (!listed[id]) {
                wrong.append(id).append(" not listed; ");
            }
        }
        if (count != e.numRecords()) {
            wrong.append("numRecords ").append(e.numRecords()).append(" for ").append(count);
        }
        return wrong.toString();
    }

    /**
     * The listener calls of several threads' changes arrive in any order, and a suite may call
     * an enumeration's listener methods itself: a kept-updated enumeration goes by the store,
     * not by what a call says. A deletion's call before the addition's, calls for records
     * that do not exist or were never changed, and a call naming another store.
     */
    private void listenerCallsOutOfOrder() throws Exception {
        RecordStore s = RecordStore.openRecordStore("order", true);
        RecordStore other = RecordStore.openRecordStore("other", true);
        for (int i = 0; i < 6; i++) {
            s.addRecord(new byte[] {(byte) (i * 7 % 5)}, 0, 1);
        }
        RecordComparator[] orders = {null, BY_FIRST_BYTE};
        for (int o = 0; o < orders.length; o++) {
            RecordEnumeration e = s.enumerateRecords(EVEN, orders[o], true);
            RecordListener calls = (RecordListener) e;
            int before = e.numRecords();
            calls.recordDeleted(s, 1);
            calls.recordAdded(s, 99);
            calls.recordAdded(other, 2);
            calls.recordChanged(s, 3);
            Check.equal("calls without changes change nothing", before, e.numRecords());
            int added = s.addRecord(new byte[] {2}, 0, 1);
            s.deleteRecord(added);
            calls.recordDeleted(s, added);
            calls.recordAdded(s, added);
            Check.equal("an addition's call after its deletion's", "",
                    mismatch(s, e, EVEN, orders[o]));
            e.destroy();
        }
        other.closeRecordStore();
        RecordStore.deleteRecordStore("other");
        s.closeRecordStore();
        RecordStore.deleteRecordStore("order");
    }

    /**
     * A comparator that blocks stalls its own store only: while it waits inside a sort, other
     * stores open, change, sort and close, the store list answers, and the application
     * manager's gate is free.
     */
    private void blockedComparator() throws Exception {
        final RecordStore s = RecordStore.openRecordStore("blocked", true);
        for (int i = 0; i < 20; i++) {
            s.addRecord(new byte[] {(byte) (i % 7)}, 0, 1);
        }
        final Object held = new Object();
        final boolean[] state = {false, false};
        final RecordComparator blocking = new RecordComparator() {
            public int compare(byte[] a, byte[] b) {
                synchronized (held) {
                    state[0] = true;
                    held.notifyAll();
                    while (!state[1]) {
                        try {
                            held.wait();
                        } catch (InterruptedException e) {
                            return EQUIVALENT;
                        }
                    }
                }
                return BY_FIRST_BYTE.compare(a, b);
            }
        };
        final RecordEnumeration[] sorted = new RecordEnumeration[1];
        Thread sorter = new Thread() {
            public void run() {
                try {
                    sorted[0] = s.enumerateRecords(null, blocking, true);
                } catch (Exception e) {
                    Check.fail("sorter: " + e);
                }
            }
        };
        sorter.start();
        synchronized (held) {
            while (!state[0]) {
                held.wait();
            }
        }
        RecordStore free = RecordStore.openRecordStore("free", true);
        free.addRecord(new byte[] {3}, 0, 1);
        free.addRecord(new byte[] {1}, 0, 1);
        RecordEnumeration e = free.enumerateRecords(EVEN, BY_FIRST_BYTE, true);
        Check.equal("another store sorts", 0, e.numRecords());
        e.destroy();
        free.closeRecordStore();
        RecordStore.deleteRecordStore("free");
        Check.that(RecordStore.listRecordStores().length > 0, "the store list answers");
        com.vorx.ams.AmsUtil.passGate();
        synchronized (held) {
            state[1] = true;
            held.notifyAll();
        }
        sorter.join();
        Check.equal("the blocked sort ends in order", "",
                mismatch(s, sorted[0], null, BY_FIRST_BYTE));
        sorted[0].destroy();
        s.closeRecordStore();
        RecordStore.deleteRecordStore("blocked");
    }

    /** A callback's gate: once shut, every pass waits there until it is opened. */
    private static final class Gate {
        private boolean shut;
        private boolean reached;

        synchronized void pass() {
            reached |= shut;
            notifyAll();
            while (shut) {
                try {
                    wait();
                } catch (InterruptedException e) {
                    return;
                }
            }
        }

        synchronized void shut() {
            shut = true;
        }

        synchronized void awaitReached() throws InterruptedException {
            while (!reached) {
                wait();
            }
        }

        synchronized void open() {
            shut = false;
            notifyAll();
        }
    }

    /**
     * A store shared between suites: one suite's kept-updated enumeration whose comparator (or
     * filter) blocks stalls that enumeration only. While it blocks, another suite adds,
     * replaces and deletes records of the store on a thread of its own, and each call returns,
     * its listener called after each change. A reader of the enumeration started after those
     * calls returned answers the store as they left it once the callback goes on, and so does
     * the enumeration read after. Before, each change waited for the blocked enumeration.
     */
    private void sharedStoreBlockedCallback(boolean byComparator) throws Exception {
        String owner = Stores.newSuite("sharer");
        final RecordStore mine = RecordStore.openRecordStore("shared", true,
                RecordStore.AUTHMODE_ANY, true);
        for (int i = 0; i < 10; i++) {
            mine.addRecord(new byte[] {(byte) (i * 3 % 7)}, 0, 1);
        }
        final Gate gate = new Gate();
        RecordComparator order = !byComparator ? null : new RecordComparator() {
            public int compare(byte[] a, byte[] b) {
                gate.pass();
                return BY_FIRST_BYTE.compare(a, b);
            }
        };
        RecordFilter filter = byComparator ? null : new RecordFilter() {
            public boolean matches(byte[] record) {
                gate.pass();
                return EVEN.matches(record);
            }
        };
        final RecordFilter plainFilter = byComparator ? null : EVEN;
        final RecordComparator plainOrder = byComparator ? BY_FIRST_BYTE : null;
        final RecordEnumeration e = mine.enumerateRecords(filter, order, true);
        gate.shut();
        // The owner's thread changes the store and reads its enumeration: the callback blocks.
        Thread owners = new Thread() {
            public void run() {
                try {
                    mine.addRecord(new byte[] {2}, 0, 1);
                    e.numRecords();
                } catch (Exception x) {
                    Check.fail("the owner's thread: " + x);
                }
            }
        };
        owners.start();
        gate.awaitReached();

        Stores.newSuite("user");
        final RecordStore theirs = RecordStore.openRecordStore("shared", "Brevanic tests",
                owner.substring(owner.lastIndexOf('/') + 1));
        final int[] heard = {0};
        theirs.addRecordListener(new RecordListener() {
            public void recordAdded(RecordStore s, int id) {
                heard[0]++;
            }

            public void recordChanged(RecordStore s, int id) {
                heard[0]++;
            }

            public void recordDeleted(RecordStore s, int id) {
                heard[0]++;
            }
        });
        final boolean[] written = {false};
        Thread writer = new Thread() {
            public void run() {
                try {
                    theirs.addRecord(new byte[] {4}, 0, 1);
                    theirs.setRecord(3, new byte[] {6}, 0, 1);
                    theirs.deleteRecord(4);
                    theirs.addRecord(new byte[] {0}, 0, 1);
                } catch (Exception x) {
                    Check.fail("the other suite's writer: " + x);
                }
                synchronized (written) {
                    written[0] = true;
                    written.notifyAll();
                }
            }
        };
        writer.start();
        // A watchdog only: the changes need not wait for anything.
        long start = System.currentTimeMillis();
        boolean returned;
        synchronized (written) {
            while (!written[0] && System.currentTimeMillis() - start < 60000) {
                written.wait(1000);
            }
            returned = written[0];
        }
        final String[] read = {null};
        Thread reader = new Thread() {
            public void run() {
                try {
                    read[0] = mismatch(mine, e, plainFilter, plainOrder);
                } catch (Exception x) {
                    read[0] = x.toString();
                }
            }
        };
        if (returned) {
            reader.start();
        }
        gate.open();
        writer.join();
        owners.join();
        if (returned) {
            reader.join();
        }
        Check.that(returned, "another suite's changes wait for the blocked "
                + (byComparator ? "comparator" : "filter"));
        Check.equal("the other suite's listener heard each change", 4, heard[0]);
        if (returned) {
            Check.equal("a reader started after the changes returned", "", read[0]);
        }
        Check.equal("the enumeration after", "", mismatch(mine, e, plainFilter, plainOrder));
        e.destroy();
        theirs.closeRecordStore();
        mine.closeRecordStore();
    }

    /**
     * A filter or comparator that, while a kept-updated enumeration places an added record,
     * deletes a record in its way or changes records the placing walks over: the added record
     * is placed anew once those changes are caught up with, so the order holds (against a
     * fresh read of the store). Before, it stayed where the stale walk had put it.
     */
    private void callbacksThatMoveOtherRecords() throws Exception {
        // through the comparator or the filter, the change, how many records
        Object[][] cases = {
            {"comparator", "delete", new Integer(1)},
            {"filter", "delete", new Integer(1)},
            {"filter", "set", new Integer(64)},
        };
        for (int c = 0; c < cases.length; c++) {
            final String via = (String) cases[c][0];
            final String act = (String) cases[c][1];
            final int count = ((Integer) cases[c][2]).intValue();
            final RecordStore s = RecordStore.openRecordStore("moves", true);
            for (int i = 0; i < 80; i++) {
                s.addRecord(new byte[] {(byte) (i * 5 % 11)}, 0, 1);
            }
            final boolean[] armed = {false};
            class Acts {
                void once() {
                    if (!armed[0]) {
                        return;
                    }
                    armed[0] = false;
                    try {
                        for (int i = 0; i < count; i++) {
                            if (act.equals("delete")) {
                                s.deleteRecord(8);
                            } else {
                                s.setRecord(1 + i, new byte[] {(byte) (i % 13)}, 0, 1);
                            }
                        }
                    } catch (Exception e) {
                        Check.fail(via + " " + act + ": " + e);
                    }
                }
            }
            final Acts acts = new Acts();
            RecordComparator order = new RecordComparator() {
                public int compare(byte[] a, byte[] b) {
                    if (via.equals("comparator")) {
                        acts.once();
                    }
                    return BY_FIRST_BYTE.compare(a, b);
                }
            };
            RecordFilter all = new RecordFilter() {
                public boolean matches(byte[] record) {
                    if (via.equals("filter")) {
                        acts.once();
                    }
                    return true;
                }
            };
            RecordEnumeration e = s.enumerateRecords(all, order, true);
            armed[0] = true;
            s.addRecord(new byte[] {9}, 0, 1);
            Check.equal(act + " " + count + " from the " + via + " while placing an addition", "",
                    mismatch(s, e, null, BY_FIRST_BYTE));
            e.destroy();
            s.closeRecordStore();
            RecordStore.deleteRecordStore("moves");
        }
    }

    /** What fills the heap while a sort runs; let go by the test. */
    private static Object hoard;

    /** Fills the heap down to its last few bytes, keeping what it took in hoard. */
    private static void fillHeap() {
        Object[] chain = null;
        for (int size = 16 * 1024; size > 0; size /= 4) {
            try {
                for (;;) {
                    Object[] block = new Object[size];
                    block[0] = chain;
                    chain = block;
                }
            } catch (OutOfMemoryError full) {
                // On with smaller blocks.
            }
        }
        hoard = chain;
    }

    /**
     * The heap running out in the sort of a rebuild (here the one of keepUpdated(true), the
     * comparator filling it): the error reaches the caller, but the rebuild stays asked for,
     * so the next change's listener call builds the snapshot anew, with the record added
     * while the store was not followed.
     */
    private void rebuildCutShortByMemory() throws Exception {
        RecordStore s = RecordStore.openRecordStore("memory", true);
        for (int i = 0; i < 6; i++) {
            s.addRecord(new byte[] {(byte) (i % 4)}, 0, 1);
        }
        final boolean[] armed = {false};
        RecordComparator filling = new RecordComparator() {
            public int compare(byte[] a, byte[] b) {
                if (armed[0]) {
                    armed[0] = false;
                    fillHeap();
                }
                return BY_FIRST_BYTE.compare(a, b);
            }
        };
        RecordEnumeration e = s.enumerateRecords(null, filling, false);
        s.addRecord(new byte[] {9}, 0, 1);
        armed[0] = true;
        String thrown = "none";
        try {
            e.keepUpdated(true);
        } catch (OutOfMemoryError full) {
            hoard = null;
            thrown = "java.lang.OutOfMemoryError";
        }
        hoard = null;
        Check.equal("keepUpdated(true) with the heap filled", "java.lang.OutOfMemoryError",
                thrown);
        s.addRecord(new byte[] {2}, 0, 1);
        Check.equal("the enumeration after the next change", 8, e.numRecords());
        Check.equal("in order", "", mismatch(s, e, null, BY_FIRST_BYTE));
        e.destroy();
        s.closeRecordStore();
        RecordStore.deleteRecordStore("memory");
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

    /**
     * A walk of a kept-updated enumeration while another thread replaces one of its records
     * again and again, each replacement landing while the walk's read catches up (the writer
     * is let in from the filter): a replaced record keeps its place, so the walk lists each
     * record once and ends, in order by the comparator if there is one. Catching up must not
     * fall further behind at each read until the snapshot is built anew and the cursor sent
     * back to the start.
     */
    private void walkWhileAnotherThreadWrites(RecordComparator order) throws Exception {
        final RecordStore s = RecordStore.openRecordStore("steady", true);
        final int[] ids = new int[20];
        for (int i = 0; i < ids.length; i++) {
            ids[i] = s.addRecord(new byte[] {(byte) i}, 0, 1);
        }
        // asked: replacements the filter asked for; made: those the writer made.
        final int[] turns = {0, 0};
        final boolean[] armed = {false};
        final Thread walker = Thread.currentThread();
        RecordFilter letWriterIn = new RecordFilter() {
            public boolean matches(byte[] record) {
                synchronized (turns) {
                    if (armed[0] && Thread.currentThread() == walker && turns[0] < 400) {
                        turns[0]++;
                        turns.notifyAll();
                        while (turns[1] < turns[0]) {
                            try {
                                turns.wait();
                            } catch (InterruptedException e) {
                                return true;
                            }
                        }
                    }
                }
                return true;
            }
        };
        Thread writer = new Thread() {
            public void run() {
                try {
                    for (int n = 1; n <= 400; n++) {
                        synchronized (turns) {
                            while (turns[0] < n) {
                                turns.wait();
                            }
                        }
                        s.setRecord(ids[7], new byte[] {7}, 0, 1);
                        synchronized (turns) {
                            turns[1] = n;
                            turns.notifyAll();
                        }
                    }
                } catch (Exception x) {
                    Check.fail("the writer: " + x);
                }
            }
        };
        RecordEnumeration e = s.enumerateRecords(letWriterIn, order, true);
        writer.start();
        s.setRecord(ids[7], new byte[] {7}, 0, 1);
        armed[0] = true;
        StringBuffer twice = new StringBuffer();
        boolean[] listed = new boolean[ids[ids.length - 1] + 1];
        int walked = 0;
        while (e.hasNextElement() && walked < 100) {
            int id = e.nextRecordId();
            walked++;
            if (listed[id]) {
                twice.append(' ').append(id);
            }
            listed[id] = true;
        }
        synchronized (turns) {
            armed[0] = false;
            turns[0] = 400;
            turns.notifyAll();
        }
        writer.join();
        Check.equal("records the walk listed twice", "", twice.toString());
        Check.equal("records walked", ids.length, walked);
        Check.equal("the enumeration after", "", mismatch(s, e, null, order));
        e.destroy();
        s.closeRecordStore();
        RecordStore.deleteRecordStore("steady");
    }

    /**
     * An enumeration left unread while the store changes as many times as it keeps, and once
     * more: at 64 behind it is caught up, its cursor kept on the record it had reached; at 65
     * it is built anew; either way it lists the store exactly.
     */
    private void behindByTheWindow() throws Exception {
        // Changes behind, whether the cursor is kept.
        int[][] cases = {{64, 1}, {65, 0}};
        for (int c = 0; c < cases.length; c++) {
            String what = cases[c][0] + " changes behind";
            RecordStore s = RecordStore.openRecordStore("window", true);
            int[] ids = new int[8];
            for (int i = 0; i < ids.length; i++) {
                ids[i] = s.addRecord(new byte[] {(byte) (2 * i)}, 0, 1);
            }
            RecordEnumeration e = s.enumerateRecords(null, BY_FIRST_BYTE, true);
            e.nextRecordId();
            e.nextRecordId();
            // 63 or 64 replacements of the last record, its place kept, then one addition
            // that goes last.
            for (int k = 1; k < cases[c][0]; k++) {
                s.setRecord(ids[7], new byte[] {14}, 0, 1);
            }
            s.addRecord(new byte[] {20}, 0, 1);
            int next = e.nextRecordId();
            if (cases[c][1] == 1) {
                Check.equal(what + ": the cursor went on", ids[2], next);
            }
            Check.equal(what, "", mismatch(s, e, null, BY_FIRST_BYTE));
            Check.equal(what + ": records", 9, e.numRecords());
            e.destroy();
            s.closeRecordStore();
            RecordStore.deleteRecordStore("window");
        }
    }
}
