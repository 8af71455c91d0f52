import javax.microedition.rms.RecordStore;

/**
 * The write paths one at a time, for instruction counts and the clock: a store of N records
 * of 100 bytes is filled, closed and reopened, one record read (so the run has met the
 * store), then K operations of one kind: "set" replaces records in place (100 bytes again,
 * spread over the store, never the last), "delete" deletes them (every other record from the
 * first on, never the last), "add" adds K more; "fill" does no operation (the baseline).
 * Prints "<kind><N> <ms> ms <K>" for the operations alone. The store is left open (the
 * process ends with it), so that no run packs it at a close.
 *
 *     RmsWrites KIND N K
 */
public final class RmsWrites {
    private RmsWrites() {
    }

    public static void main(String[] args) throws Exception {
        String kind = args[0];
        int records = Integer.parseInt(args[1]);
        int count = Integer.parseInt(args[2]);
        byte[] data = new byte[100];
        for (int i = 0; i < data.length; i++) {
            data[i] = (byte) i;
        }
        RecordStore store = RecordStore.openRecordStore("writes", true);
        for (int i = 0; i < records; i++) {
            store.addRecord(data, 0, data.length);
        }
        store.closeRecordStore();
        store = RecordStore.openRecordStore("writes", false);
        int sum = store.getRecord(1)[0];
        long start = System.currentTimeMillis();
        if (kind.equals("set")) {
            for (int i = 0; i < count; i++) {
                data[0] = (byte) i;
                store.setRecord(1 + (int) ((long) i * 7919 % (records - 1)), data, 0, data.length);
            }
        } else if (kind.equals("delete")) {
            for (int i = 0; i < count; i++) {
                store.deleteRecord(1 + 2 * i);
            }
        } else if (kind.equals("add")) {
            for (int i = 0; i < count; i++) {
                store.addRecord(data, 0, data.length);
            }
        }
        long ms = System.currentTimeMillis() - start;
        if (!kind.equals("fill")) {
            System.out.println(kind + records + " " + ms + " ms " + count);
        }
        // Left open: a close after deletions packs the store, which is not a deletion's cost.
        System.out.println("checksum " + sum);
    }
}
