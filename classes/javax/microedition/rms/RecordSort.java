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
 * only the number of reads of the store changes, and the stack, as each pass recurses into its
 * smaller part only. A range that lies more than DEPTH times log2(n) passes down (a comparator
 * that answers PRECEDES or FOLLOWS whatever it is given splits one record off a pass) is merge
 * sorted instead, so the comparisons stay within a multiple of n log n. The sort runs with no
 * lock held; each read takes the store's lock alone. The records are read where one walk of the
 * store found their blocks, not looked up by ID. What the sort moves is a permutation of the
 * places the IDs came in: an ID, its block's offset and its record stay in their slots. The
 * application manager's gate is passed once a partition pass, not before every comparison.
 */
final class RecordSort {
    /** The most record bytes a sort keeps at once. */
    private static final int BUDGET = 4 << 20;
    /** What a held record costs beyond its bytes: its array's header and its slot. */
    private static final int OVERHEAD = 16;
    /**
     * How many times log2(n) passes the quicksort makes down to a range before it merge sorts
     * it: far more than a comparator that orders ever needs with the middle as pivot.
     */
    private static final int DEPTH = 2;

    private final RecordStore store;
    private final RecordComparator comparator;
    /** The application manager's gate, passed before every partition pass. */
    private final Object gate = AmsUtil.instance();
    /** The IDs to sort, in their slots until the end. */
    private final int[] ids;
    /** order[i]: the slot of the ID at place i of the sorted order as far as it is reached. */
    private final int[] order;
    /** Where the block of the ID in a slot lies (0: not known). */
    private final int[] offsets;
    /** The record of the ID in a slot when held. */
    private final byte[][] records;
    private final boolean[] held;
    /** The bytes the records held may take: BUDGET or a quarter of the free heap. */
    private int limit;
    /** What the budget still allows; never below zero. */
    private int room;
    /** Whether the heap was collected to find the budget's room. */
    private boolean collected;
    /** The passes a range may lie below before it is merge sorted: DEPTH times log2(n). */
    private final int maxDepth;
    /** Where the second part of the last partition pass begins. */
    private int next;

    private RecordSort(RecordStore store, RecordComparator comparator, int[] ids) {
        this.store = store;
        this.comparator = comparator;
        this.ids = ids;
        order = new int[ids.length];
        for (int i = 0; i < order.length; i++) {
            order[i] = i;
        }
        offsets = store.recordOffsets(ids);
        records = new byte[ids.length][];
        held = new boolean[ids.length];
        limit = share(0);
        room = limit;
        int log = 1;
        while ((1 << log) < ids.length && log < 31) {
            log++;
        }
        maxDepth = DEPTH * log + 4;
    }

    /**
     * The limit with used bytes held already: BUDGET at most, else a quarter of the free heap.
     */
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
        RecordSort sort = new RecordSort(store, comparator, ids);
        try {
            sort.sort(0, ids.length - 1, false, 0);
        } finally {
            sort.placeIds();
        }
    }

    /** Puts the IDs in the order reached. */
    private void placeIds() {
        int[] slots = new int[ids.length];
        System.arraycopy(ids, 0, slots, 0, ids.length);
        for (int i = 0; i < order.length; i++) {
            ids[i] = slots[order[i]];
        }
    }

    /**
     * Sorts ids[lo..hi]. inMemory: an enclosing range holds every record of this one and lets
     * them go itself; otherwise none of lo..hi is held any more on return. A pass over held
     * records recurses into its smaller part and goes on with the larger one, so the stack
     * stays within log2(n) frames there; past the budget it recurses into its first part.
     * depth counts the passes above this range, and past DEPTH times log2 of the whole the
     * range is merge sorted instead (a comparator that always answers PRECEDES or FOLLOWS
     * makes every pass split off one record), so no path goes deeper than that.
     */
    private void sort(int lo, int hi, boolean inMemory, int depth) throws RecordStoreException {
        while (hi > lo) {
            if (depth >= maxDepth) {
                merge(lo, hi);
                break;
            }
            depth++;
            if (!inMemory && hold(lo, hi)) {
                sort(lo, hi, true, depth - 1);
                break;
            }
            int j = partition(lo, hi);
            int i = next;
            if (!inMemory) {
                // Past the budget: what is held of the first part stays for it, the rest goes,
                // and each part takes what it can hold in turn, the first one first (the
                // second then has the whole budget); the depth bounds the stack here.
                release(j + 1, hi);
                sort(lo, j, false, depth);
                lo = i;
            } else if (j - lo < hi - i) {
                sort(lo, j, inMemory, depth);
                lo = i;
            } else {
                sort(i, hi, inMemory, depth);
                hi = j;
            }
        }
        if (!inMemory) {
            release(lo, hi);
        }
    }

    /**
     * One partition pass of lo..hi (hi above lo) around the record in its middle: on return
     * the places up to the answer come before the pivot or tie with it, those from next on
     * follow it or tie with it, and any place in between is the pivot's.
     */
    private int partition(int lo, int hi) throws RecordStoreException {
        byte[] pivot = record((lo + hi) / 2);
        // The record of each place looked up here, and the comparator called here, not by
        // calls: they are most of a comparison's own cost.
        int[] order = this.order;
        boolean[] held = this.held;
        byte[][] records = this.records;
        RecordComparator comparator = this.comparator;
        passGate();
        int i = lo;
        int j = hi;
        while (i <= j) {
            while (i < hi) {
                int slot = order[i];
                byte[] record = held[slot] ? records[slot] : fetch(slot);
                int answer;
                try {
                    answer = comparator.compare(record, pivot);
                } catch (Throwable e) {
                    // A comparator that throws gives the answer the scan looks for.
                    answer = RecordComparator.PRECEDES;
                }
                if (answer != RecordComparator.PRECEDES) {
                    break;
                }
                i++;
            }
            while (j > lo) {
                int slot = order[j];
                byte[] record = held[slot] ? records[slot] : fetch(slot);
                int answer;
                try {
                    answer = comparator.compare(record, pivot);
                } catch (Throwable e) {
                    answer = RecordComparator.FOLLOWS;
                }
                if (answer != RecordComparator.FOLLOWS) {
                    break;
                }
                j--;
            }
            if (i <= j) {
                int slot = order[i];
                order[i] = order[j];
                order[j] = slot;
                i++;
                j--;
            }
        }
        next = i;
        return j;
    }

    /**
     * Merge sorts lo..hi (the ranges the quicksort's passes no longer halve): runs of one
     * place doubled until one, each merge taking from the first run unless the comparator
     * says its head follows the second's (a throw keeps the first's, as a tie does). Every
     * merge reads each record it passes once; what is held stays held.
     */
    private void merge(int lo, int hi) throws RecordStoreException {
        int[] from = order;
        int[] to = new int[hi - lo + 1];
        int n = to.length;
        // to[k] stands for place lo + k; the runs alternate between order and to.
        int[] a = from;
        int aBase = lo;
        int[] b = to;
        int bBase = 0;
        for (int width = 1; width < n; width <<= 1) {
            passGate();
            for (int start = 0; start < n; start += width << 1) {
                int middle = Math.min(start + width, n);
                int end = Math.min(start + (width << 1), n);
                int x = start;
                int y = middle;
                int out = start;
                byte[] first = x < middle ? slotRecord(a[aBase + x]) : null;
                byte[] second = y < end ? slotRecord(a[aBase + y]) : null;
                while (x < middle && y < end) {
                    int answer;
                    try {
                        answer = comparator.compare(first, second);
                    } catch (Throwable e) {
                        answer = RecordComparator.EQUIVALENT;
                    }
                    if (answer == RecordComparator.FOLLOWS) {
                        b[bBase + out++] = a[aBase + y++];
                        second = y < end ? slotRecord(a[aBase + y]) : null;
                    } else {
                        b[bBase + out++] = a[aBase + x++];
                        first = x < middle ? slotRecord(a[aBase + x]) : null;
                    }
                }
                while (x < middle) {
                    b[bBase + out++] = a[aBase + x++];
                }
                while (y < end) {
                    b[bBase + out++] = a[aBase + y++];
                }
            }
            int[] swapped = a;
            a = b;
            b = swapped;
            int base = aBase;
            aBase = bBase;
            bBase = base;
        }
        if (a != from) {
            System.arraycopy(a, aBase, from, lo, n);
        }
    }

    /** Enters and leaves the application manager's gate: whoever holds it keeps the next pass back. */
    private void passGate() {
        synchronized (gate) {
            // Entered and left (AmsUtil.passGate, without its two calls).
        }
    }

    /**
     * Fetches the records of lo..hi not held yet, while the budget allows; whether every one
     * of them is held now. The record that does not fit is not kept.
     */
    private boolean hold(int lo, int hi) throws RecordStoreException {
        for (int k = lo; k <= hi; k++) {
            int slot = order[k];
            if (held[slot]) {
                continue;
            }
            byte[] record = fetch(slot);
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
            records[slot] = record;
            held[slot] = true;
        }
        return true;
    }

    /** Lets the records held of lo..hi go. */
    private void release(int lo, int hi) {
        for (int k = lo; k <= hi; k++) {
            int slot = order[k];
            if (held[slot]) {
                byte[] record = records[slot];
                room += (record == null ? 0 : record.length) + OVERHEAD;
                records[slot] = null;
                held[slot] = false;
            }
        }
    }

    /** The record of the ID at place i: the one held, or fetched for this comparison. */
    private byte[] record(int i) throws RecordStoreException {
        return slotRecord(order[i]);
    }

    /** The record of the ID in slot: the one held, or fetched for this comparison. */
    private byte[] slotRecord(int slot) throws RecordStoreException {
        return held[slot] ? records[slot] : fetch(slot);
    }

    /** The record of the ID in slot, read from the store. */
    private byte[] fetch(int slot) throws RecordStoreException {
        return store.recordAt(ids[slot], offsets[slot]);
    }
}
