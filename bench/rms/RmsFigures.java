import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordStore;

/**
 * Record-store figures: 1000 records of 100 bytes added to a new store, each read, each
 * replaced by another 100 bytes, then the store closed and reopened, every record read
 * through an enumeration, half of the records deleted, and the store made again and left for
 * the C side to read (its file's path after "file "). Prints "<figure> <ms> ms <count>".
 */
public final class RmsFigures {
    private static final int RECORDS = 1000;
    private static final int SIZE = 100;

    private RmsFigures() {
    }

    public static void main(String[] args) throws Exception {
        byte[] data = new byte[SIZE];
        for (int i = 0; i < SIZE; i++) {
            data[i] = (byte) i;
        }
        String name = "bench" + System.currentTimeMillis() % 100000;
        RecordStore store = RecordStore.openRecordStore(name, true);
        long start = System.currentTimeMillis();
        for (int i = 0; i < RECORDS; i++) {
            store.addRecord(data, 0, SIZE);
        }
        report("add", start, RECORDS);

        start = System.currentTimeMillis();
        int sum = 0;
        for (int id = 1; id <= RECORDS; id++) {
            sum += store.getRecord(id)[id % SIZE];
        }
        report("get", start, RECORDS);

        byte[] buffer = new byte[SIZE];
        start = System.currentTimeMillis();
        for (int id = 1; id <= RECORDS; id++) {
            sum += store.getRecord(id, buffer, 0);
        }
        report("getbuffer", start, RECORDS);

        start = System.currentTimeMillis();
        for (int id = 1; id <= RECORDS; id++) {
            data[0] = (byte) id;
            store.setRecord(id, data, 0, SIZE);
        }
        report("set", start, RECORDS);

        start = System.currentTimeMillis();
        store.closeRecordStore();
        report("close", start, 1);
        start = System.currentTimeMillis();
        store = RecordStore.openRecordStore(name, false);
        report("reopen", start, 1);
        start = System.currentTimeMillis();
        sum += store.getRecord(1)[0];
        report("firstget", start, 1);
        store.closeRecordStore();

        store = RecordStore.openRecordStore(name, false);
        start = System.currentTimeMillis();
        RecordEnumeration records = store.enumerateRecords(null, null, false);
        while (records.hasNextElement()) {
            sum += records.nextRecord()[SIZE - 1];
        }
        report("enumerate", start, RECORDS);

        start = System.currentTimeMillis();
        for (int id = RECORDS; id >= 1; id -= 2) {
            store.deleteRecord(id);
        }
        report("delete", start, RECORDS / 2);
        store.closeRecordStore();
        RecordStore.deleteRecordStore(name);

        store = RecordStore.openRecordStore(name, true);
        for (int i = 0; i < RECORDS; i++) {
            store.addRecord(data, 0, SIZE);
        }
        store.closeRecordStore();
        System.out.println("checksum " + sum);
    }

    private static void report(String figure, long start, int count) {
        System.out.println(figure + " " + (System.currentTimeMillis() - start) + " ms " + count);
    }
}
