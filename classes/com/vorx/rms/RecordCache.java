package com.vorx.rms;

/**
 * The blocks of a store's records by ID, as far as they have been met: every block the
 * engine writes or a walk of the chain passes goes in, so once one walk has passed a record,
 * finding it again costs no read of the file. An open-addressing table (linear probing,
 * grown at three quarters full); blocks whose header changes go out or are put again.
 */
final class RecordCache {
    private int[] ids = new int[64];
    private RecordBlock[] blocks = new RecordBlock[64];
    private int count;

    /** The block of id, or null. */
    RecordBlock get(int id) {
        int mask = ids.length - 1;
        for (int slot = hash(id) & mask; blocks[slot] != null; slot = (slot + 1) & mask) {
            if (ids[slot] == id) {
                return blocks[slot];
            }
        }
        return null;
    }

    void put(RecordBlock block) {
        if ((count + 1) * 4 > ids.length * 3) {
            grow();
        }
        int mask = ids.length - 1;
        int slot = hash(block.id) & mask;
        while (blocks[slot] != null && ids[slot] != block.id) {
            slot = (slot + 1) & mask;
        }
        if (blocks[slot] == null) {
            count++;
        }
        ids[slot] = block.id;
        blocks[slot] = block;
    }

    void remove(int id) {
        int mask = ids.length - 1;
        int slot = hash(id) & mask;
        while (blocks[slot] != null && ids[slot] != id) {
            slot = (slot + 1) & mask;
        }
        if (blocks[slot] == null) {
            return;
        }
        blocks[slot] = null;
        count--;
        // Moves the entries after the hole back where a lookup from their home slot finds them.
        for (int next = (slot + 1) & mask; blocks[next] != null; next = (next + 1) & mask) {
            int home = hash(ids[next]) & mask;
            boolean reachable = slot <= next ? home <= slot || home > next : home <= slot && home > next;
            if (reachable) {
                ids[slot] = ids[next];
                blocks[slot] = blocks[next];
                blocks[next] = null;
                slot = next;
            }
        }
    }

    private void grow() {
        int[] oldIds = ids;
        RecordBlock[] oldBlocks = blocks;
        ids = new int[oldIds.length * 2];
        blocks = new RecordBlock[oldIds.length * 2];
        count = 0;
        for (int i = 0; i < oldIds.length; i++) {
            if (oldBlocks[i] != null) {
                put(oldBlocks[i]);
            }
        }
    }

    private static int hash(int id) {
        return id * 0x9E3779B1 >>> 7;
    }
}
