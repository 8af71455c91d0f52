package com.vorx.rms;

/**
 * Where the blocks of some of a store's records lie: record ID to data offset, in a table of
 * bounded size, so that a store of any number of records costs the heap the same. A record's
 * slot is its ID modulo the table's size (IDs are handed out in order, so the records of any
 * stretch of IDs as long as the table never meet); a record put where another one is loses
 * that other one, which is then found again in the file (RecordRanges). The table starts
 * small and doubles while it is more than half full, up to its bound.
 */
final class RecordIndex {
    /** The bound: 8 bytes a slot, about a 128th of the heap. */
    private static final int MAX_SLOTS = slotsFor(Runtime.getRuntime().totalMemory());

    private int[] ids = new int[64];
    private int[] offsets = new int[64];
    private int count;

    /** The data offset of the block of record id, or 0 when the table does not hold it. */
    int get(int id) {
        int slot = id & (ids.length - 1);
        return ids[slot] == id ? offsets[slot] : 0;
    }

    void put(int id, int offset) {
        if (ids[id & (ids.length - 1)] == 0 && (count + 1) * 2 > ids.length
                && ids.length < MAX_SLOTS) {
            grow();
        }
        int slot = id & (ids.length - 1);
        if (ids[slot] == 0) {
            count++;
        }
        ids[slot] = id;
        offsets[slot] = offset;
    }

    void remove(int id) {
        int slot = id & (ids.length - 1);
        if (ids[slot] == id) {
            ids[slot] = 0;
            count--;
        }
    }

    void clear() {
        for (int i = 0; i < ids.length; i++) {
            ids[i] = 0;
        }
        count = 0;
    }

    /** Twice the slots: the entries keep their low bits, so none of them meet. */
    private void grow() {
        int[] oldIds = ids;
        int[] oldOffsets = offsets;
        ids = new int[oldIds.length * 2];
        offsets = new int[oldIds.length * 2];
        int mask = ids.length - 1;
        for (int i = 0; i < oldIds.length; i++) {
            if (oldIds[i] != 0) {
                ids[oldIds[i] & mask] = oldIds[i];
                offsets[oldIds[i] & mask] = oldOffsets[i];
            }
        }
    }

    /** The bound of the table for a heap: about heapBytes / 1024 slots, 256 to 8192. */
    static int slotsFor(long heapBytes) {
        int slots = 256;
        while (slots < 8192 && slots * 2 * 1024L <= heapBytes) {
            slots *= 2;
        }
        return slots;
    }
}
