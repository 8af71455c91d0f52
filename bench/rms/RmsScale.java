import javax.microedition.rms.RecordComparator;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordStore;

/**
 * How record-store costs grow with the store: for 1000, 10 000 and 50 000 records of 100 bytes,
 * the close that packs the store after every tenth record was deleted ("close<n>"); for 1000,
 * 10 000, 20 000 and 50 000 records with a 4-byte key each, a sorted enumeration by that key
 * ("sort<n>", its checksum the keys weighted by place). The sorted stores stay for the C side
 * to read. Prints "<figure> <ms> ms <count or checksum>".
 *
 * With arguments, one store for counting instructions: "fill <n>" makes the store of n keyed
 * records the sort figure uses, "sort <n>" makes it and sorts it; what the second run costs
 * beyond the first is the sort's.
 */
public final class RmsScale implements RecordComparator {
    private static final int SIZE = 100;

    private RmsScale() {
    }

    public int compare(byte[] first, byte[] second) {
        int a = key(first);
        int b = key(second);
        return a < b ? PRECEDES : a > b ? FOLLOWS : EQUIVALENT;
    }

    private static int key(byte[] record) {
        return (record[0] << 24) | ((record[1] & 0xff) << 16) | ((record[2] & 0xff) << 8)
                | (record[3] & 0xff);
    }

    public static void main(String[] args) throws Exception {
        if (args.length == 2) {
            RecordStore store = fill(Integer.parseInt(args[1]));
            if (args[0].equals("sort")) {
                store.enumerateRecords(null, new RmsScale(), false).destroy();
            }
            store.closeRecordStore();
            return;
        }
        int[] closeSizes = {1000, 10000, 50000};
        for (int s = 0; s < closeSizes.length; s++) {
            close(closeSizes[s]);
        }
        int[] sortSizes = {1000, 10000, 20000, 50000};
        for (int s = 0; s < sortSizes.length; s++) {
            RecordStore store = fill(sortSizes[s]);
            sort(store);
            store.closeRecordStore();
        }
    }

    private static void close(int records) throws Exception {
        String name = "close" + records;
        RecordStore store = RecordStore.openRecordStore(name, true);
        byte[] data = new byte[SIZE];
        for (int i = 0; i < records; i++) {
            data[0] = (byte) i;
            store.addRecord(data, 0, SIZE);
        }
        for (int id = 1; id <= records; id += 10) {
            store.deleteRecord(id);
        }
        long start = System.currentTimeMillis();
        store.closeRecordStore();
        System.out.println("close" + records + " " + (System.currentTimeMillis() - start)
                + " ms " + records);
        RecordStore.deleteRecordStore(name);
    }

    /** The store "sort<records>" with records of 100 bytes, a 4-byte key in front. */
    private static RecordStore fill(int records) throws Exception {
        RecordStore store = RecordStore.openRecordStore("sort" + records, true);
        byte[] data = new byte[SIZE];
        int seed = 12345;
        for (int i = 0; i < records; i++) {
            seed = seed * 1103515245 + 12345;
            // A key range of a quarter of the records, so that ties are common.
            int key = (seed >>> 8) % (records / 4);
            data[0] = (byte) (key >> 24);
            data[1] = (byte) (key >> 16);
            data[2] = (byte) (key >> 8);
            data[3] = (byte) key;
            store.addRecord(data, 0, SIZE);
        }
        return store;
    }

    private static void sort(RecordStore store) throws Exception {
        long start = System.currentTimeMillis();
        RecordEnumeration sorted = store.enumerateRecords(null, new RmsScale(), false);
        long ms = System.currentTimeMillis() - start;
        int previous = Integer.MIN_VALUE;
        int check = 0;
        while (sorted.hasNextElement()) {
            int key = key(store.getRecord(sorted.nextRecordId()));
            if (key < previous) {
                throw new RuntimeException("out of order");
            }
            previous = key;
            check = check * 31 + key;
        }
        System.out.println("sort" + store.getNumRecords() + " " + ms + " ms " + check);
    }
}
