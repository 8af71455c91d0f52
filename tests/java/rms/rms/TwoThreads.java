package rms;

import java.util.Random;
import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordStore;
import rmstest.StoreFile;

/**
 * One store that two threads of a program open, use and close over and over, as a MIDlet's
 * saver thread beside its UI would (two_threads_test.py runs it).
 *
 * "race ROUNDS": a writer opens the store, deletes its 10 oldest records, adds 10 and
 * replaces 5, and closes it, ROUNDS times; meanwhile a reader opens it, reads and checks every
 * record (every fourth time; the newest one the other times) and closes it, until the writer
 * is done. "steady ROUNDS": the same, but the reader
 * keeps one opening of its own for the whole run, so no close is the last. Both print the
 * number of records the reader found wrong ("faults N", with the first few described) and the
 * records the writer left ("left COUNT SUM").
 * "verify": a later process checks the store file and every record and prints "left COUNT
 * SUM" from what it read.
 *
 * A record is its ID, its version (how often the writer wrote it), filler and a sum over the
 * rest, so a torn or misplaced record shows; a record older than a change that returned
 * before the read began shows by its version.
 */
public final class TwoThreads {
    private static final String STORE = "shared";
    private static final int KEPT = 40;
    private static final int MOST_IDS = 1 << 16;

    /** The version of each record ID whose write returned; read by the reader. */
    private static final int[] written = new int[MOST_IDS];
    private static volatile boolean writerDone;
    private static int faults;
    private static int reads;

    private TwoThreads() {
    }

    public static void main(String[] args) throws Exception {
        String prefix = StoreFile.runAs("two_");
        if (args[0].equals("verify")) {
            StoreFile.only(prefix);
            RecordStore store = RecordStore.openRecordStore(STORE, false);
            long[] left = readAll(store, true);
            store.closeRecordStore();
            report();
            System.out.println("left " + left[0] + " " + left[1]);
            return;
        }
        int rounds = Integer.parseInt(args[1]);
        RecordStore first = RecordStore.openRecordStore(STORE, true);
        for (int i = 0; i < KEPT; i++) {
            add(first, 0);
        }
        first.closeRecordStore();
        RecordStore held = args[0].equals("steady") ? RecordStore.openRecordStore(STORE, false)
                : null;
        Thread reader = new Thread() {
            public void run() {
                try {
                    for (int n = 0; !writerDone; n++) {
                        RecordStore store = RecordStore.openRecordStore(STORE, false);
                        if (n % 4 == 0) {
                            readAll(store, false);
                        } else {
                            readOne(store);
                        }
                        store.closeRecordStore();
                    }
                } catch (Throwable t) {
                    fault("reader ended: " + t);
                }
            }
        };
        reader.start();
        long[] left;
        try {
            left = write(rounds);
        } finally {
            writerDone = true;
        }
        reader.join();
        if (held != null) {
            held.closeRecordStore();
        }
        report();
        System.out.println("left " + left[0] + " " + left[1]);
    }

    private static void report() {
        System.out.println("reads " + reads);
        System.out.println("faults " + faults);
    }

    private static synchronized void fault(String what) {
        if (++faults <= 5) {
            System.out.println("fault: " + what);
        }
    }

    /** The writer's rounds; answers the count and sum of the records left. */
    private static long[] write(int rounds) throws Exception {
        Random random = new Random(rounds);
        for (int round = 0; round < rounds; round++) {
            RecordStore store = RecordStore.openRecordStore(STORE, false);
            int[] ids = liveIds(store);
            for (int i = 0; i < 10; i++) {
                store.deleteRecord(ids[i]);
            }
            for (int i = 0; i < 10; i++) {
                add(store, round);
            }
            for (int i = 0; i < 5; i++) {
                int id = ids[10 + random.nextInt(ids.length - 10)];
                int version = written[id] + 1;
                byte[] data = record(id, version, round);
                store.setRecord(id, data, 0, data.length);
                written[id] = version;
            }
            store.closeRecordStore();
        }
        RecordStore store = RecordStore.openRecordStore(STORE, false);
        int[] ids = liveIds(store);
        store.closeRecordStore();
        long sum = 0;
        for (int i = 0; i < ids.length; i++) {
            sum += ids[i] * 31L + written[ids[i]];
        }
        return new long[] {ids.length, sum};
    }

    private static void add(RecordStore store, int round) throws Exception {
        int id = store.getNextRecordID();
        byte[] data = record(id, 1, round);
        if (store.addRecord(data, 0, data.length) != id) {
            throw new IllegalStateException("record " + id + " added under another ID");
        }
        written[id] = 1;
    }

    /** The IDs of the store's records, lowest first. */
    private static int[] liveIds(RecordStore store) throws Exception {
        RecordEnumeration all = store.enumerateRecords(null, null, false);
        int[] ids = new int[all.numRecords()];
        for (int i = 0; i < ids.length; i++) {
            ids[i] = all.nextRecordId();
        }
        all.destroy();
        for (int i = 1; i < ids.length; i++) {
            for (int j = i; j > 0 && ids[j - 1] > ids[j]; j--) {
                int t = ids[j];
                ids[j] = ids[j - 1];
                ids[j - 1] = t;
            }
        }
        return ids;
    }

    /**
     * Reads and checks every record; with whole, a record that went meanwhile is a fault too.
     * Answers the count and sum of the records read.
     */
    private static long[] readAll(RecordStore store, boolean whole) throws Exception {
        RecordEnumeration all = store.enumerateRecords(null, null, false);
        long count = 0;
        long sum = 0;
        while (all.hasNextElement()) {
            int id = all.nextRecordId();
            int before = written[id];
            byte[] data;
            try {
                data = store.getRecord(id);
            } catch (InvalidRecordIDException e) {
                if (whole) {
                    fault("record " + id + " listed but not found");
                }
                continue;
            } catch (Exception e) {
                fault("record " + id + ": " + e);
                continue;
            }
            reads++;
            String wrong = check(id, data);
            if (wrong == null && !whole && StoreFile.intAt(data, 4) < before) {
                wrong = "version " + StoreFile.intAt(data, 4) + " after version " + before
                        + " had been written";
            }
            if (wrong != null) {
                fault("record " + id + ": " + wrong);
                continue;
            }
            count++;
            sum += id * 31L + StoreFile.intAt(data, 4);
        }
        all.destroy();
        return new long[] {count, sum};
    }

    /** Reads and checks the newest record, a short use between an open and a close. */
    private static void readOne(RecordStore store) throws Exception {
        int id = store.getNextRecordID() - 1;
        int before = written[id];
        byte[] data;
        try {
            data = store.getRecord(id);
        } catch (InvalidRecordIDException e) {
            return;
        }
        reads++;
        String wrong = check(id, data);
        if (wrong == null && StoreFile.intAt(data, 4) < before) {
            wrong = "version " + StoreFile.intAt(data, 4) + " after version " + before
                    + " had been written";
        }
        if (wrong != null) {
            fault("record " + id + ": " + wrong);
        }
    }

    /** Record id at a version: ID, version, filler of a length by both, and the sum. */
    private static byte[] record(int id, int version, int round) {
        int length = 12 + (id * 7 + version * 13 + round) % 120;
        byte[] data = new byte[length];
        putInt(data, 0, id);
        putInt(data, 4, version);
        for (int i = 8; i < length - 4; i++) {
            data[i] = (byte) (id * 17 + version * 5 + i);
        }
        putInt(data, length - 4, sum(data, length - 4));
        return data;
    }

    /** What is wrong with a record read as id; null when nothing. */
    private static String check(int id, byte[] data) {
        if (data == null || data.length < 12) {
            return "length " + (data == null ? 0 : data.length);
        }
        if (StoreFile.intAt(data, 0) != id) {
            return "holds record " + StoreFile.intAt(data, 0);
        }
        if (StoreFile.intAt(data, data.length - 4) != sum(data, data.length - 4)) {
            return "torn (its sum is wrong), version " + StoreFile.intAt(data, 4);
        }
        return null;
    }

    private static int sum(byte[] data, int length) {
        int sum = 0x811c9dc5;
        for (int i = 0; i < length; i++) {
            sum = (sum ^ (data[i] & 0xff)) * 0x01000193;
        }
        return sum;
    }

    private static void putInt(byte[] data, int at, int value) {
        data[at] = (byte) (value >> 24);
        data[at + 1] = (byte) (value >> 16);
        data[at + 2] = (byte) (value >> 8);
        data[at + 3] = (byte) value;
    }
}
