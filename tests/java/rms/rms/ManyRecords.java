package rms;

import java.util.Random;
import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordComparator;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreFullException;
import rmstest.StoreFile;

/**
 * A store of many small records across processes (many_records_test.py runs it, also with the
 * smallest heap): "add COUNT SIZE" adds records until COUNT or until the store refuses with
 * RecordStoreFullException, and prints "added N full|room"; "read COUNT SIZE" reopens the
 * store and checks that it holds exactly records 1..COUNT, read by ID and through an
 * enumeration, and that reading them all left no lasting share of the heap per record (a
 * store at its bound then makes room for one more by a deletion); it prints "read N";
 * "sample COUNT SIZE" reads a spread of the records by ID, as a run with a smaller heap than
 * the writer's can, and prints "sampled N"; "longsort COUNT SIZE" sorts COUNT records of SIZE
 * bytes ("-": 48 000), again with one changed, then one deleted, while the parts are merged,
 * and prints "longsorted N". SIZE is a record's length, or "mixed" for 10 to
 * 100 bytes by ID. The
 * first failure ends the program with an exception.
 */
public final class ManyRecords {
    /** What reading the whole store may keep: the store's bounded lookup tables and buffers. */
    private static final long KEPT_AT_MOST = 160 * 1024;

    private ManyRecords() {
    }

    public static void main(String[] args) throws Exception {
        int count = Integer.parseInt(args[1]);
        StoreFile.runAs("many_");
        if (args[0].equals("churn")) {
            churn(count);
            return;
        }
        if (args[0].equals("longsort")) {
            longSort(count, args[2].equals("-") ? LONG : Integer.parseInt(args[2]));
            return;
        }
        int size = args[2].equals("mixed") ? -1 : Integer.parseInt(args[2]);
        if (args[0].equals("add")) {
            add(count, size);
        } else if (args[0].equals("sample")) {
            sample(count, size);
        } else {
            read(count, size);
        }
    }

    private static byte[] record(int id, int size) {
        return Stores.bytes(size >= 0 ? size : 10 + id * 37 % 91, id);
    }

    private static void add(int count, int size) throws Exception {
        RecordStore store = RecordStore.openRecordStore("many", true);
        int added = 0;
        String end = "room";
        try {
            while (added < count) {
                byte[] data = record(added + 1, size);
                Stores.expect("ID", added + 1, store.addRecord(data, 0, data.length));
                added++;
            }
        } catch (RecordStoreFullException e) {
            end = "full";
            Stores.expect("room at the bound", 0, store.getSizeAvailable());
            Stores.expect("records at the bound", added, store.getNumRecords());
            // Refused again, while replacing a record still works.
            byte[] data = record(added + 1, size);
            try {
                store.addRecord(data, 0, data.length);
                throw new IllegalStateException("a record past the bound");
            } catch (RecordStoreFullException expected) {
                // As it should.
            }
            data = record(1, size);
            store.setRecord(1, data, 0, data.length);
        }
        store.closeRecordStore();
        System.out.println("added " + added + " " + end);
    }

    private static void read(int count, int size) throws Exception {
        RecordStore store = RecordStore.openRecordStore("many", false);
        Stores.expect("records", count, store.getNumRecords());
        check(store, 1, size);
        long before = heapInUse();
        for (int id = 1; id <= count; id++) {
            check(store, id, size);
        }
        long kept = heapInUse() - before;
        if (kept > KEPT_AT_MOST) {
            throw new IllegalStateException("reading " + count + " records kept " + kept
                    + " bytes of the heap");
        }
        RecordEnumeration all = store.enumerateRecords(null, null, false);
        Stores.expect("enumerated", count, all.numRecords());
        for (int expected = count; expected >= 1; expected--) {
            byte[] data = all.nextRecord();
            if (!Stores.same(record(expected, size), data)) {
                throw new IllegalStateException("enumerated record " + expected + " differs");
            }
        }
        all.destroy();
        if (store.getSizeAvailable() == 0) {
            // At the bound: a deletion makes room for one more.
            store.deleteRecord(count);
            byte[] data = record(count + 1, size);
            Stores.expect("ID after a deletion", count + 1, store.addRecord(data, 0, data.length));
        }
        store.closeRecordStore();
        System.out.println("read " + count);
    }

    /** Reopens the store of records 1..count and reads a spread of them by ID, last first. */
    private static void sample(int count, int size) throws Exception {
        RecordStore store = RecordStore.openRecordStore("many", false);
        Stores.expect("records", count, store.getNumRecords());
        for (int id = count; id >= 1; id -= 997) {
            check(store, id, size);
        }
        check(store, 1, size);
        store.closeRecordStore();
        System.out.println("sampled " + count);
    }

    /** A record of longSort by default: about what a sort with the smallest heap may hold. */
    private static final int LONG = 48000;

    /**
     * COUNT records of length bytes each, their key in the first byte, far more than a sort
     * with the smallest heap may hold, sorted by a key that repeats: every record listed once,
     * keys ascending, and equal keys in the order of their IDs' listing without a comparator
     * (the sort is stable).
     */
    private static void longSort(int count, int length) throws Exception {
        RecordStore store = RecordStore.openRecordStore("longsort", true);
        byte[] data = new byte[length];
        for (int i = 0; i < count; i++) {
            data[0] = (byte) (i * 7 % 5);
            store.addRecord(data, 0, length);
        }
        data = null;
        RecordEnumeration plain = store.enumerateRecords(null, null, false);
        int[] listed = new int[count];
        for (int i = 0; i < count; i++) {
            listed[i] = plain.nextRecordId();
        }
        plain.destroy();
        RecordEnumeration sorted = store.enumerateRecords(null, new RecordComparator() {
            public int compare(byte[] a, byte[] b) {
                return a[0] < b[0] ? PRECEDES : a[0] > b[0] ? FOLLOWS : EQUIVALENT;
            }
        }, false);
        if (sorted.numRecords() != count) {
            throw new RuntimeException("sorted " + sorted.numRecords() + " of " + count);
        }
        // The IDs of each key in the order the store lists them.
        StringBuffer expected = new StringBuffer();
        for (int key = 0; key < 5; key++) {
            for (int i = 0; i < count; i++) {
                if (store.getRecord(listed[i])[0] == key) {
                    expected.append(listed[i]).append(' ');
                }
            }
        }
        StringBuffer actual = new StringBuffer();
        while (sorted.hasNextElement()) {
            actual.append(sorted.nextRecordId()).append(' ');
        }
        if (!expected.toString().equals(actual.toString())) {
            throw new RuntimeException("sorted " + actual + "where " + expected);
        }
        sorted.destroy();
        actedOnWhileMerged(store, count, length);
        store.closeRecordStore();
        System.out.println("longsorted " + count);
    }

    /**
     * Kept-updated enumerations whose comparator, once every part's head is read, changes
     * the last listed record of the lowest key (a head the sort cannot hold) to the highest
     * key, or deletes it: the sort must not merge the other parts out of order around it
     * (a store error read as a tie, a record merged by other bytes than it was sorted by);
     * what is listed after is every record of the store once, keys ascending.
     */
    private static void actedOnWhileMerged(final RecordStore store, int count,
            final int length) throws Exception {
        for (int round = 0; round < 2; round++) {
            final boolean delete = round == 1;
            int victim = 0;
            RecordEnumeration plain = store.enumerateRecords(null, null, false);
            while (plain.hasNextElement()) {
                int id = plain.nextRecordId();
                if (store.getRecord(id)[0] == 0) {
                    victim = id;
                }
            }
            plain.destroy();
            final int acted = victim;
            final int when = count;
            final int[] calls = {0};
            RecordEnumeration sorted = store.enumerateRecords(null, new RecordComparator() {
                public int compare(byte[] a, byte[] b) {
                    if (++calls[0] == when) {
                        try {
                            if (delete) {
                                store.deleteRecord(acted);
                            } else {
                                byte[] data = new byte[length];
                                data[0] = 4;
                                store.setRecord(acted, data, 0, length);
                            }
                        } catch (Exception e) {
                            throw new RuntimeException("changing " + acted + ": " + e);
                        }
                    }
                    return a[0] < b[0] ? PRECEDES : a[0] > b[0] ? FOLLOWS : EQUIVALENT;
                }
            }, true);
            StringBuffer keys = new StringBuffer();
            int last = 0;
            boolean inOrder = true;
            while (sorted.hasNextElement()) {
                int id = sorted.nextRecordId();
                int key = store.getRecord(id)[0];
                inOrder &= key >= last;
                last = key;
                keys.append(id).append(':').append(key).append(' ');
            }
            if (calls[0] < when || sorted.numRecords() != store.getNumRecords() || !inOrder) {
                throw new RuntimeException("after " + acted + (delete ? " was deleted" : " changed")
                        + " while merged (" + calls[0] + " calls): " + keys);
            }
            sorted.destroy();
        }
    }

    private static void churn(int count) throws Exception {
        RecordStore store = RecordStore.openRecordStore("churn", true);
        // Record id holds Stores.bytes(lengths[id], seeds[id]); length -1: deleted.
        int[] lengths = new int[3 * count + 1];
        int[] seeds = new int[lengths.length];
        int next = 1;
        Random random = new Random(78);
        for (int op = 0; op < 2 * count; op++) {
            int kind = op < count ? 0 : random.nextInt(10);
            int id = 1 + random.nextInt(next - 1 > 0 ? next - 1 : 1);
            int length = random.nextInt(3) == 0 ? random.nextInt(300) : 10 + random.nextInt(90);
            byte[] data = Stores.bytes(length, op);
            if (kind < 4) {
                Stores.expect("ID", next, store.addRecord(data, 0, length));
                id = next++;
            } else if (lengths[id] < 0) {
                continue;
            } else if (kind < 7) {
                store.setRecord(id, data, 0, length);
            } else {
                store.deleteRecord(id);
                lengths[id] = -1;
                continue;
            }
            lengths[id] = length;
            seeds[id] = op;
        }
        checkChurned(store, lengths, seeds, next);
        store.closeRecordStore();
        store = RecordStore.openRecordStore("churn", false);
        checkChurned(store, lengths, seeds, next);
        store.closeRecordStore();
        System.out.println("churned " + count);
    }

    private static void checkChurned(RecordStore store, int[] lengths, int[] seeds, int next)
            throws Exception {
        int live = 0;
        for (int id = 1; id < next; id++) {
            if (lengths[id] < 0) {
                try {
                    store.getRecord(id);
                    throw new IllegalStateException("deleted record " + id + " reads");
                } catch (InvalidRecordIDException expected) {
                    continue;
                }
            }
            live++;
            if (!Stores.same(Stores.bytes(lengths[id], seeds[id]), store.getRecord(id))) {
                throw new IllegalStateException("record " + id + " differs");
            }
        }
        Stores.expect("records", live, store.getNumRecords());
        RecordEnumeration all = store.enumerateRecords(null, null, false);
        Stores.expect("enumerated", live, all.numRecords());
        while (all.hasNextElement()) {
            int id = all.nextRecordId();
            Stores.expect("size of " + id, lengths[id], store.getRecordSize(id));
        }
        all.destroy();
    }

    private static void check(RecordStore store, int id, int size) throws Exception {
        if (!Stores.same(record(id, size), store.getRecord(id))) {
            throw new IllegalStateException("record " + id + " differs");
        }
    }

    private static long heapInUse() {
        Runtime runtime = Runtime.getRuntime();
        System.gc();
        return runtime.totalMemory() - runtime.freeMemory();
    }
}
