package com.vorx.rms;

/** Recently used blocks by record ID: 256 slots, a block in slot id & 255. */
final class RecordCache {
    private final RecordBlock[] slots = new RecordBlock[256];

    /** The cached block of id, or null. */
    RecordBlock get(int id) {
        RecordBlock block = slots[id & 255];
        return block != null && block.id == id ? block : null;
    }

    void put(RecordBlock block) {
        slots[block.id & 255] = block;
    }

    void remove(int id) {
        int slot = id & 255;
        if (slots[slot] != null && slots[slot].id == id) {
            slots[slot] = null;
        }
    }
}
