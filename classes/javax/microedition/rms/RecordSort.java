package javax.microedition.rms;

import com.vorx.ams.AmsUtil;

/**
 * The quicksort of an enumeration's IDs by its comparator, in bounded memory. A range whose
 * records fit in the budget (a share of the free heap, at most BUDGET bytes) is fetched
 * once and sorted with its records held beside the IDs. A larger range is partitioned with
 * each record fetched as the scans reach it (the records held of its first part stay for
 * that part), and its two parts are sorted the same way; so a record is read once for each
 * partition above the budget plus once more, never once per comparison. The comparisons, and
 * so the order (ties and a comparator that throws included), are those of the plain quicksort:
 * only the number of reads of the store changes. The records are read where one walk of the
 * store found their blocks, not looked up by ID.
 */
final class RecordSort {
    /** The most record bytes a sort keeps at once. */
    private static final int BUDGET = 4 << 20;
    /** What a held record costs beyond its bytes: its array's header and its slot. */
    private static final int OVERHEAD = 16;

    private final RecordStore store;
    private final RecordComparator comparator;
    private final int[] ids;
    /** Where the block of ids[i] lies (0: not known); moves with the IDs. */
    private final int[] offsets;
    /** The record of ids[i] when held[i]; both move with the IDs. */
    private final byte[][] records;
    private final boolean[] held;
    /** The bytes the records held may take: BUDGET or a quarter of the free heap. */
    private int limit;
    /** What the budget still allows; never below zero. */
    private int room;
    /** Whether the heap was collected to find the budget's room. */
    private boolean collected;

    private RecordSort(RecordStore store, RecordComparator comparator, int[] ids) {
        this.store = store;
        this.comparator = comparator;
        this.ids = ids;
        offsets = store.recordOffsets(ids);
        records = new byte[ids.length][];
        held = new boolean[ids.length];
        limit = share(0);
        room = limit;
    }

    /** The limit with used bytes held already: BUDGET at most, else a quarter of the free heap. */
    private static int share(int used) {
        long free = used + Runtime.getRuntime().freeMemory() / 4;
        return free < BUDGET ? (int) free : BUDGET;
    }

    /**
     * Sorts ids in place; a RecordStoreException ends the sort and leaves the order reached.
     * A comparator that throws gives the answer the scan looks for.
     */
    static void sort(RecordStore store, RecordComparator comparator, int[] ids)
            throws RecordStoreException {
        new RecordSort(store, comparator, ids).sort(0, ids.length - 1, false);
    }

    /**
     * Sorts ids[lo..hi]. inMemory: an enclosing range holds every record of this one and lets
     * them go itself; otherwise none of lo..hi is held any more on return.
     */
    private void sort(int lo, int hi, boolean inMemory) throws RecordStoreException {
        if (hi <= lo) {
            if (!inMemory) {
                release(lo, hi);
            }
            return;
        }
        boolean holding = !inMemory && hold(lo, hi);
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
        if (inMemory || holding) {
            if (lo < j) {
                sort(lo, j, true);
            }
            if (i < hi) {
                sort(i, hi, true);
            }
            if (holding) {
                release(lo, hi);
            }
            return;
        }
        // Past the budget: what is held of the first part stays for it, the rest goes, and
        // each part takes what it can hold in turn.
        release(j + 1, hi);
        sort(lo, j, false);
        sort(i, hi, false);
    }

    private int compare(byte[] first, byte[] second, int sought) {
        AmsUtil.passGate();
        try {
            return comparator.compare(first, second);
        } catch (Throwable e) {
            return sought;
        }
    }

    /**
     * Fetches the records of lo..hi not held yet, while the budget allows; whether every one
     * of them is held now. The record that does not fit is not kept.
     */
    private boolean hold(int lo, int hi) throws RecordStoreException {
        for (int k = lo; k <= hi; k++) {
            if (held[k]) {
                continue;
            }
            byte[] record = store.recordAt(ids[k], offsets[k]);
            int cost = (record == null ? 0 : record.length) + OVERHEAD;
            if (cost > room && !collected && limit < BUDGET) {
                // The free heap is what the last collection left: the garbage of the
                // store's filling can hide most of it, and a budget cut short reads the
                // records once more for every partition it makes.
                collected = true;
                System.gc();
                int used = limit - room;
                limit = share(used);
                room = limit - used;
            }
            if (cost > room) {
                return false;
            }
            room -= cost;
            records[k] = record;
            held[k] = true;
        }
        return true;
    }

    /** Lets the records held of lo..hi go. */
    private void release(int lo, int hi) {
        for (int k = lo; k <= hi; k++) {
            if (held[k]) {
                byte[] record = records[k];
                room += (record == null ? 0 : record.length) + OVERHEAD;
                records[k] = null;
                held[k] = false;
            }
        }
    }

    /** The record of ids[i]: the one held, or fetched for this comparison. */
    private byte[] record(int i) throws RecordStoreException {
        return held[i] ? records[i] : store.recordAt(ids[i], offsets[i]);
    }

    private void swap(int i, int j) {
        int id = ids[i];
        ids[i] = ids[j];
        ids[j] = id;
        int offset = offsets[i];
        offsets[i] = offsets[j];
        offsets[j] = offset;
        byte[] record = records[i];
        records[i] = records[j];
        records[j] = record;
        boolean was = held[i];
        held[i] = held[j];
        held[j] = was;
    }
}
