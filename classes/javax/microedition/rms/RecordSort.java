package javax.microedition.rms;

import com.vorx.ams.AmsUtil;

/**
 * The merge sort of an enumeration's IDs by its comparator, in bounded memory. The sort is
 * the plain top-down one (a range of n places: its first n / 2 sorted, then the rest, then
 * the two merged, each merge taking from the first part unless the comparator says its head
 * follows the second's), so the comparisons and the order depend on the records alone, not on
 * the heap: it is stable (ties keep the order the IDs came in), a comparator that throws
 * counts as a tie, and any comparator costs at most n log2(n) comparisons and log2(n) frames.
 *
 * A range whose records fit in the budget (a share of the free heap, at most BUDGET bytes) is
 * fetched once and sorted with its records held beside the IDs. A larger range is halved until
 * its parts fit; each part is sorted that way and its records let go, and then all the parts
 * are merged at once by a tree of merges shaped as the halvings were, which holds the head
 * record of each part while the budget allows, and gives the last part's records from memory,
 * as its sort left them held: so past the budget a record of the other parts is read twice
 * (and the records a halving held beyond its first half once more), never once per comparison
 * but for heads the budget cannot hold (parts of records nearly as long as the budget).
 *
 * The sort runs with no lock held; each read takes the store's lock alone. The records are
 * read where one walk of the store found their blocks, not looked up by ID. What the sort
 * moves is a permutation of the places the IDs came in, put in place at the end, so a
 * RecordStoreException ends it with a permutation all the same. The application manager's gate
 * is passed before each part sorted in memory and each merge of GATE places or more in it, and
 * every GATE places the tree of merges gives.
 */
final class RecordSort {
    /** The most record bytes a sort keeps at once. */
    private static final int BUDGET = 4 << 20;
    /** What a held record costs beyond its bytes: its array's header and its slot. */
    private static final int OVERHEAD = 16;
    /** Merges smaller than this run under the gate pass of the merge or part they are in. */
    private static final int GATE = 16;

    private final RecordStore store;
    private final RecordComparator comparator;
    /** The application manager's gate. */
    private final Object gate = AmsUtil.instance();
    /** The IDs to sort, in their slots until the end. */
    private final int[] ids;
    /** Where the block of the ID in a slot lies (0: not known). */
    private final int[] offsets;
    /** order[p]: the slot of the ID at place p. */
    private final int[] order;
    /** The record of the ID in a slot, for the slots of places heldFrom up to heldTo. */
    private final byte[][] records;
    private int heldFrom;
    private int heldTo;
    /** The merges' second copy of a part's slots (as long as the longest part). */
    private int[] spareSlots;
    /** The bytes the records held may take: BUDGET or a quarter of the free heap. */
    private int limit;
    /** What the budget still allows; never below zero. */
    private int room;
    /** Whether the heap was collected to find the budget's room. */
    private boolean collected;

    // The tree of merges past the budget. A node is a part (left -1: it gives order[next] up
    // to order[end - 1], head the slot it gives now, -1 when none is left, and headRecord
    // that slot's record while the budget holds it, else null) or the merge of two nodes
    // (winner: the part whose head it gives now, -1 when none); up is a node's merge.
    private int nodes;
    private int[] left;
    private int[] right;
    private int[] up;
    private int[] next;
    private int[] end;
    private int[] head;
    private int[] winner;
    private byte[][] headRecord;
    /** What the head records held take of the budget; the rest is the last part's. */
    private int heads;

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
        limit = share(0);
        room = limit;
    }

    /**
     * The limit with used bytes held already: BUDGET at most, else a quarter of the free heap.
     */
    private static int share(int used) {
        long free = used + Runtime.getRuntime().freeMemory() / 4;
        return free < BUDGET ? (int) free : BUDGET;
    }

    /**
     * Sorts ids in place; a RecordStoreException ends the sort and leaves the order reached
     * (the parts sorted so far). A comparator that throws counts as a tie. Whether the sort
     * read records again (past the budget): a record changed between its reads may have
     * been merged by other bytes than its part was sorted by, and the others out of order
     * around it.
     */
    static boolean sort(RecordStore store, RecordComparator comparator, int[] ids)
            throws RecordStoreException {
        if (ids.length < 2) {
            return false;
        }
        RecordSort sort = new RecordSort(store, comparator, ids);
        try {
            int root = sort.part(0, ids.length);
            if (sort.left[root] < 0) {
                return false;
            }
            sort.mergeParts(root, ids.length);
            return true;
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
     * Sorts the n places from lo in memory when their records fit (a node that gives them),
     * else halves them (the node merging the halves' nodes).
     */
    private int part(int lo, int n) throws RecordStoreException {
        if (n < 2 || hold(lo, n)) {
            if (n >= 2) {
                sortHeld(lo, n);
            }
            if (lo + n < ids.length) {
                drop(heldFrom);
            }
            // The last part stays held: the tree of merges gives its records without
            // reading them again.
            return node(-1, -1, lo, lo + n);
        }
        int half = n >>> 1;
        // What is held of the first half stays for it.
        drop(lo + half);
        int first = part(lo, half);
        int second = part(lo + half, n - half);
        return node(first, second, 0, 0);
    }

    /**
     * Fetches the records of the n places from lo not held yet, while the budget allows;
     * whether every one of them is held now. The record that does not fit is not kept. Once
     * the budget is set for good, a range whose records held so far take half of it and say
     * it will not fit (the rest as long as they on average) is given up before more are read:
     * its halves would let go of what it held beyond the first, to read them again. Below
     * half, the average of a few long records among many short ones would halve a range that
     * fits.
     */
    private boolean hold(int lo, int n) throws RecordStoreException {
        if (heldFrom != lo) {
            drop(heldFrom);
            heldFrom = lo;
            heldTo = lo;
        }
        int to = lo + n;
        // What a place may cost on average for the range to fit; 0 until the budget is set.
        int perPlace = collected || limit >= BUDGET ? limit / n : 0;
        while (heldTo < to) {
            int used = limit - room;
            if (perPlace > 0 && used > limit / 2 && used > perPlace * (heldTo - lo)) {
                return false;
            }
            byte[] record = fetch(order[heldTo]);
            int cost = (record == null ? 0 : record.length) + OVERHEAD;
            if (cost > room && !collected && limit < BUDGET) {
                // The free heap is what the last collection left: the garbage of the
                // store's filling can hide most of it, and a budget cut short reads the
                // records once more.
                collected = true;
                System.gc();
                limit = share(used);
                room = limit - used;
                perPlace = limit / n;
            }
            if (cost > room) {
                return false;
            }
            room -= cost;
            records[order[heldTo++]] = record;
        }
        return true;
    }

    /** Lets the records held from place from on go. */
    private void drop(int from) {
        if (from < heldFrom) {
            from = heldFrom;
        }
        for (int p = from; p < heldTo; p++) {
            int slot = order[p];
            byte[] record = records[slot];
            room += (record == null ? 0 : record.length) + OVERHEAD;
            records[slot] = null;
        }
        if (from < heldTo) {
            heldTo = from;
        }
    }

    /** Sorts the n places from lo, whose records are held. */
    private void sortHeld(int lo, int n) {
        if (spareSlots == null || spareSlots.length < n) {
            spareSlots = null;
            spareSlots = new int[n];
        }
        System.arraycopy(order, lo, spareSlots, 0, n);
        passGate();
        mergeSort(spareSlots, 0, order, lo, n);
    }

    /**
     * Sorts the n slots from to in toSlots, using the n from from in fromSlots, which hold the
     * same on entry, as the second copy. Only slots move: the records stay in theirs.
     */
    private void mergeSort(int[] fromSlots, int from, int[] toSlots, int to, int n) {
        byte[][] records = this.records;
        // The comparator called here, not through a method: it is most of a merge's cost.
        RecordComparator comparator = this.comparator;
        int answer;
        if (n == 2) {
            // The merge of two single places, without the calls.
            int a = fromSlots[from];
            int b = fromSlots[from + 1];
            try {
                answer = comparator.compare(records[a], records[b]);
            } catch (Throwable e) {
                answer = RecordComparator.EQUIVALENT;
            }
            if (answer == RecordComparator.FOLLOWS) {
                toSlots[to] = b;
                toSlots[to + 1] = a;
            }
            return;
        }
        if (n < 2) {
            return;
        }
        int half = n >>> 1;
        // The halves sorted into the second copy, then merged from there.
        mergeSort(toSlots, to, fromSlots, from, half);
        mergeSort(toSlots, to + half, fromSlots, from + half, n - half);
        if (n >= GATE) {
            passGate();
        }
        int i = from;
        int middle = from + half;
        int j = middle;
        int last = from + n;
        int k = to;
        int a = fromSlots[i];
        int b = fromSlots[j];
        byte[] first = records[a];
        byte[] second = records[b];
        while (true) {
            try {
                answer = comparator.compare(first, second);
            } catch (Throwable e) {
                // A comparator that throws counts as a tie.
                answer = RecordComparator.EQUIVALENT;
            }
            if (answer == RecordComparator.FOLLOWS) {
                toSlots[k++] = b;
                if (++j == last) {
                    break;
                }
                b = fromSlots[j];
                second = records[b];
            } else {
                toSlots[k++] = a;
                if (++i == middle) {
                    break;
                }
                a = fromSlots[i];
                first = records[a];
            }
        }
        // What is left of either half: a few places most often.
        while (i < middle) {
            toSlots[k++] = fromSlots[i++];
        }
        while (j < last) {
            toSlots[k++] = fromSlots[j++];
        }
    }

    /**
     * Merges the sorted parts of the n places by the tree under root: each merge gives the
     * head of its first node unless the comparator says it follows the second's, as the plain
     * merge of the two would. The parts' heads are held while the budget allows (what the
     * last part still holds of it lets go of its records for them); a head it does not hold
     * is read for each comparison.
     */
    private void mergeParts(int root, int n) throws RecordStoreException {
        int[] merged = spareSlots != null && spareSlots.length >= n ? spareSlots : new int[n];
        passGate();
        up[root] = -1;
        start(root);
        // The node arrays stay as they are from here on.
        int[] winner = this.winner;
        int[] up = this.up;
        int[] left = this.left;
        int[] right = this.right;
        for (int t = 0; t < n; t++) {
            if ((t & (GATE - 1)) == GATE - 1) {
                passGate();
            }
            int part = winner[root];
            merged[t] = head[part];
            advance(part);
            for (int k = up[part]; k >= 0; k = up[k]) {
                winner[k] = winner(winner[left[k]], winner[right[k]]);
            }
        }
        System.arraycopy(merged, 0, order, 0, n);
    }

    /** Gives every node of the tree under k its first head. */
    private void start(int k) throws RecordStoreException {
        if (left[k] < 0) {
            advance(k);
            return;
        }
        up[left[k]] = k;
        up[right[k]] = k;
        start(left[k]);
        start(right[k]);
        winner[k] = winner(winner[left[k]], winner[right[k]]);
    }

    /** Moves part k on to its next record, fetched, and held while the budget allows. */
    private void advance(int k) throws RecordStoreException {
        byte[] record = headRecord[k];
        if (record != null) {
            room += record.length + OVERHEAD;
            heads -= record.length + OVERHEAD;
            headRecord[k] = null;
        }
        int p = next[k];
        if (p == end[k]) {
            head[k] = -1;
            winner[k] = -1;
            return;
        }
        next[k] = p + 1;
        int slot = order[p];
        head[k] = slot;
        winner[k] = k;
        if (p >= heldFrom && p < heldTo) {
            // Of the last part, still held.
            record = records[slot];
            records[slot] = null;
            heldFrom = p + 1;
            room += (record == null ? 0 : record.length) + OVERHEAD;
        } else {
            record = fetchAlone(slot);
        }
        if (record != null) {
            int cost = record.length + OVERHEAD;
            // A head not held is read for each comparison: the last part's records that
            // come last make room for it first, to be read again when they come, unless
            // even all of them would not.
            if (cost <= limit - heads) {
                while (cost > room && heldFrom < heldTo) {
                    drop(heldTo - 1);
                }
            }
            if (cost <= room) {
                room -= cost;
                heads += cost;
                headRecord[k] = record;
            }
        }
    }

    /** Of the parts first and second (-1: none), the one whose head their merge gives first. */
    private int winner(int first, int second) throws RecordStoreException {
        if (first < 0) {
            return second;
        }
        if (second < 0) {
            return first;
        }
        // A head the budget does not hold is read for this comparison, outside the handler:
        // a record the store no longer gives ends the sort, it is no tie.
        byte[] firstHead = headRecord[first];
        if (firstHead == null) {
            firstHead = fetchAlone(head[first]);
        }
        byte[] secondHead = headRecord[second];
        if (secondHead == null) {
            secondHead = fetchAlone(head[second]);
        }
        int answer;
        try {
            answer = comparator.compare(firstHead, secondHead);
        } catch (Throwable e) {
            answer = RecordComparator.EQUIVALENT;
        }
        return answer == RecordComparator.FOLLOWS ? second : first;
    }

    /** A new node of the tree: a part (first -1) of places from up to to, or a merge. */
    private int node(int first, int second, int from, int to) {
        if (left == null || nodes == left.length) {
            int size = left == null ? 16 : nodes * 2;
            left = grown(left, size);
            right = grown(right, size);
            up = grown(up, size);
            winner = grown(winner, size);
            next = grown(next, size);
            end = grown(end, size);
            head = grown(head, size);
            byte[][] records = new byte[size][];
            if (headRecord != null) {
                System.arraycopy(headRecord, 0, records, 0, nodes);
            }
            headRecord = records;
        }
        left[nodes] = first;
        right[nodes] = second;
        next[nodes] = from;
        end[nodes] = to;
        head[nodes] = -1;
        return nodes++;
    }

    private int[] grown(int[] list, int size) {
        int[] bigger = new int[size];
        if (list != null) {
            System.arraycopy(list, 0, bigger, 0, nodes);
        }
        return bigger;
    }

    /** Enters and leaves the application manager's gate: whoever holds it keeps the sort back. */
    private void passGate() {
        synchronized (gate) {
            // Entered and left (AmsUtil.passGate, without its two calls).
        }
    }

    /** The record of the ID in slot, read from the store as the places go (in store order). */
    private byte[] fetch(int slot) throws RecordStoreException {
        return store.recordAt(ids[slot], offsets[slot], false);
    }

    /** The record of the ID in slot for the tree of merges, whose reads go at random. */
    private byte[] fetchAlone(int slot) throws RecordStoreException {
        return store.recordAt(ids[slot], offsets[slot], true);
    }
}
