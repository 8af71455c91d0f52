package javax.microedition.rms;

import com.vorx.ams.AmsUtil;

/**
 * The quicksort of an enumeration's IDs by its comparator. Each record is fetched from the
 * store once and kept beside its ID while the sort runs, as long as the records kept stay
 * within a budget (a share of the free heap, at most BUDGET bytes); a record past it is
 * fetched anew whenever it is compared. The order is the same either way: only the number of
 * reads of the store changes.
 */
final class RecordSort {
    /** The most record bytes a sort keeps at once. */
    private static final int BUDGET = 1 << 20;

    private final RecordStore store;
    private final RecordComparator comparator;
    private final int[] ids;
    /** The record of ids[i] when held[i]; both move with the IDs. */
    private final byte[][] records;
    private final boolean[] held;
    private int room;

    private RecordSort(RecordStore store, RecordComparator comparator, int[] ids) {
        this.store = store;
        this.comparator = comparator;
        this.ids = ids;
        records = new byte[ids.length][];
        held = new boolean[ids.length];
        long free = Runtime.getRuntime().freeMemory() / 4;
        room = free < BUDGET ? (int) free : BUDGET;
    }

    /**
     * Sorts ids in place; a RecordStoreException ends the sort and leaves the order reached.
     * A comparator that throws gives the answer the scan looks for.
     */
    static void sort(RecordStore store, RecordComparator comparator, int[] ids)
            throws RecordStoreException {
        new RecordSort(store, comparator, ids).sort(0, ids.length - 1);
    }

    private void sort(int lo, int hi) throws RecordStoreException {
        if (hi <= lo) {
            return;
        }
        byte[] pivot = record((lo + hi) / 2);
        int i = lo;
        int j = hi;
        while (i <= j) {
            while (i < hi && compare(record(i), pivot, RecordComparator.PRECEDES)
                    == RecordComparator.PRECEDES) {
                i++;
            }
            while (j > lo && compare(record(j), pivot, RecordComparator.FOLLOWS)
                    == RecordComparator.FOLLOWS) {
                j--;
            }
            if (i <= j) {
                swap(i, j);
                i++;
                j--;
            }
        }
        if (lo < j) {
            sort(lo, j);
        }
        if (i < hi) {
            sort(i, hi);
        }
    }

    private int compare(byte[] first, byte[] second, int sought) {
        AmsUtil.passGate();
        try {
            return comparator.compare(first, second);
        } catch (Throwable e) {
            return sought;
        }
    }

    /** The record of ids[i]: the one held, or fetched (and held while the budget allows). */
    private byte[] record(int i) throws RecordStoreException {
        if (held[i]) {
            return records[i];
        }
        byte[] record = store.getRecord(ids[i]);
        int size = record == null ? 0 : record.length;
        if (size <= room) {
            room -= size;
            records[i] = record;
            held[i] = true;
        }
        return record;
    }

    private void swap(int i, int j) {
        int id = ids[i];
        ids[i] = ids[j];
        ids[j] = id;
        byte[] record = records[i];
        records[i] = records[j];
        records[j] = record;
        boolean was = held[i];
        held[i] = held[j];
        held[j] = was;
    }
}
