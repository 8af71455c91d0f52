package rms;

import com.vorx.io.NativeFile;
import harness.Check;
import harness.Test;
import java.util.Hashtable;
import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordComparator;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreException;
import rmstest.StoreFile;
import rmstest.Volume;

/** Blocks: where records go, freeing, splitting, moving, compaction and the space figures. */
public final class EngineTest implements Test {
    public void run() throws Throwable {
        newStore();
        blockOffsets();
        freeing();
        replacing();
        readingInOrderAcrossChanges();
        compactionAtClose();
        packingALargeStore();
        blockPastTheDataEnd();
        damagedBlockHeaders();
        blocksGrownOverTheirNeighbours();
        grownBlockOfAnOpenStore();
        grownBlockPastThePackingsWindow();
        sizeAvailableOnLargeVolumes();
    }

    private void newStore() throws Exception {
        Stores.newSuite("fresh");
        RecordStore store = RecordStore.openRecordStore("s", true);
        Check.equal("size of a new store", 40, store.getSize());
        Check.equal("next ID", 1, store.getNextRecordID());
        Check.equal("version", 0, store.getVersion());
        int empty = store.addRecord(null, 0, 0);
        Check.that(store.getRecord(empty) == null, "an empty record reads as null");
        Check.equal("its size", 0, store.getRecordSize(empty));
        store.closeRecordStore();
    }

    /** Records of 0, 1, 16 and 17 bytes: blocks of 16, 32, 32 and 48 bytes. */
    private void blockOffsets() throws Exception {
        String prefix = Stores.newSuite("offsets");
        RecordStore store = RecordStore.openRecordStore("s", true);
        int[] lengths = {0, 1, 16, 17};
        int[] offsets = {40, 56, 88, 120};
        for (int i = 0; i < lengths.length; i++) {
            store.addRecord(Stores.bytes(lengths[i], i), 0, lengths[i]);
        }
        StoreFile file = StoreFile.only(prefix);
        for (int i = 0; i < offsets.length; i++) {
            Check.equal("ID of the block at " + offsets[i], i + 1,
                    StoreFile.intAt(file.bytes, 72 + offsets[i]));
        }
        Check.equal("data end", 168, file.dataEnd);
        Check.equal("getSize", 168, store.getSize());
        RecordEnumeration all = store.enumerateRecords(null, null, false);
        StringBuffer order = new StringBuffer();
        while (all.hasNextElement()) {
            order.append(all.nextRecordId());
        }
        Check.equal("IDs, newest block first", "4321", order.toString());
        store.closeRecordStore();
    }

    /** The last block is cut off; any other joins the free list and is reused first fit. */
    private void freeing() throws Exception {
        String prefix = Stores.newSuite("freeing");
        RecordStore store = RecordStore.openRecordStore("s", true);
        for (int i = 0; i < 4; i++) {
            store.addRecord(Stores.bytes(10, i), 0, 10);
        }
        store.deleteRecord(4);
        StoreFile file = StoreFile.only(prefix);
        Check.equal("last deleted: data end back to its offset", 136, file.dataEnd);
        Check.equal("and no free block", 0, file.freeBlocks);
        store.deleteRecord(2);
        file = StoreFile.only(prefix);
        Check.equal("middle deleted: head of the free list", 72, file.freeHead);
        int id = store.addRecord(Stores.bytes(5, 9), 0, 5);
        file = StoreFile.only(prefix);
        Check.equal("a fitting record takes the free block", id,
                StoreFile.intAt(file.bytes, 72 + 72));
        Check.equal("no free block left", 0, file.freeBlocks);
        store.closeRecordStore();
    }

    /** A 100-byte record (128-byte block) replaced by 10 bytes, in the middle and last, and by 113. */
    private void replacing() throws Exception {
        String prefix = Stores.newSuite("replace");
        RecordStore store = RecordStore.openRecordStore("s", true);
        int big = store.addRecord(Stores.bytes(100, 1), 0, 100);
        store.addRecord(Stores.bytes(5, 2), 0, 5);
        store.setRecord(big, Stores.bytes(10, 3), 0, 10);
        StoreFile file = StoreFile.only(prefix);
        Check.equal("split in place", 32, StoreFile.intAt(file.bytes, 72 + 40 + 8));
        Check.equal("the rest is free", 72, file.freeHead);
        Check.equal("free block size", 96, StoreFile.intAt(file.bytes, 72 + 72 + 8));
        Check.that(Stores.same(Stores.bytes(10, 3), store.getRecord(big)), "new data");
        store.closeRecordStore();

        prefix = Stores.newSuite("replaceLast");
        store = RecordStore.openRecordStore("s", true);
        big = store.addRecord(Stores.bytes(100, 1), 0, 100);
        store.setRecord(big, Stores.bytes(10, 3), 0, 10);
        Check.equal("the last block shrinks: data end drops by 96", 168 - 96, store.getSize());
        Check.equal("no free block", 0, StoreFile.only(prefix).freeBlocks);
        store.setRecord(big, Stores.bytes(113, 4), 0, 113);
        file = StoreFile.only(prefix);
        Check.equal("113 bytes move to a block of 144", 144,
                StoreFile.intAt(file.bytes, 72 + file.lastBlock + 8));
        Check.that(Stores.same(Stores.bytes(113, 4), store.getRecord(big)), "moved data");
        store.closeRecordStore();
    }

    /**
     * Records read in the order of their blocks come from one read of their neighbourhood:
     * every change in between (in place, a deletion, an addition into the freed block, one
     * that fails and is rolled back) shows at the next read, also through a sort.
     */
    private void readingInOrderAcrossChanges() throws Exception {
        Stores.newSuite("inOrder");
        RecordStore store = RecordStore.openRecordStore("s", true);
        for (int i = 1; i <= 40; i++) {
            store.addRecord(Stores.bytes(50, i), 0, 50);
        }
        for (int id = 40; id > 30; id--) {
            Check.that(Stores.same(Stores.bytes(50, id), store.getRecord(id)), "read " + id);
        }
        store.setRecord(29, Stores.bytes(50, 99), 0, 50);
        Check.that(Stores.same(Stores.bytes(50, 99), store.getRecord(29)), "replaced in place");
        store.deleteRecord(28);
        try {
            store.getRecord(28);
            Check.fail("a deleted record read");
        } catch (InvalidRecordIDException expected) {
            // Gone.
        }
        int added = store.addRecord(Stores.bytes(50, 77), 0, 50);
        Check.that(Stores.same(Stores.bytes(50, 27), store.getRecord(27)), "its neighbour");
        Check.that(Stores.same(Stores.bytes(50, 77), store.getRecord(added)),
                "added into the freed block");
        // The third write of a replacement, its store header: the block is written back.
        Volume.failChangesFrom(3, true);
        try {
            store.setRecord(26, Stores.bytes(50, 55), 0, 50);
            Check.fail("the refused change went through");
        } catch (RecordStoreException expected) {
            // Rolled back.
        }
        Volume.failChangesFrom(0, false);
        Check.that(Stores.same(Stores.bytes(50, 26), store.getRecord(26)), "after a rollback");
        // Longer, still in its block: the one longest record.
        store.setRecord(25, Stores.bytes(60, 25), 0, 60);
        RecordEnumeration sorted = store.enumerateRecords(null, new RecordComparator() {
            public int compare(byte[] a, byte[] b) {
                return a.length < b.length ? PRECEDES : a.length > b.length ? FOLLOWS : EQUIVALENT;
            }
        }, false);
        int last = 0;
        while (sorted.hasNextElement()) {
            last = sorted.nextRecordId();
        }
        Check.equal("the record made longest sorts last", 25, last);
        store.closeRecordStore();
    }

    private void compactionAtClose() throws Exception {
        String prefix = Stores.newSuite("compact");
        RecordStore store = RecordStore.openRecordStore("s", true);
        for (int i = 0; i < 5; i++) {
            store.addRecord(Stores.bytes(20 + i, i), 0, 20 + i);
        }
        store.deleteRecord(2);
        store.deleteRecord(4);
        int syncs = Volume.syncCount();
        store.closeRecordStore();
        // One flush to the device, at the file's close: the cut after the packing needs none.
        Check.equal("flushes of the closing", 1, Volume.syncCount() - syncs);
        StoreFile file = StoreFile.only(prefix);
        Check.equal("no free blocks after the close", 0, file.freeBlocks);
        Check.equal("file length", 72 + file.dataEnd, file.bytes.length);
        Check.equal("data end", 40 + 3 * 48, file.dataEnd);
        Check.equal("order kept", "1 3 5", file.order.elementAt(0) + " " + file.order.elementAt(1)
                + " " + file.order.elementAt(2));
        int length = file.bytes.length;

        store = RecordStore.openRecordStore("s", false);
        Check.that(Stores.same(Stores.bytes(24, 4), store.getRecord(5)), "moved record");
        store.deleteRecord(5);
        store.closeRecordStore();
        Check.equal("only the last deleted: the length stays", length,
                NativeFile.sizeOf((String) StoreFile.paths(prefix).elementAt(0)));
    }

    /**
     * A store many times the packing's read and write windows, with records larger than a
     * window among small and empty ones: the close packs it whole. A close that fails at its
     * first change of the files, in the middle or at its last reports it and leaves every
     * record as it was; the next close packs the store.
     */
    private void packingALargeStore() throws Exception {
        int changes = 0;
        for (int f = 0; f < 4; f++) {
            String prefix = Stores.newSuite("pack");
            RecordStore store = RecordStore.openRecordStore("s", true);
            Hashtable model = new Hashtable();
            for (int i = 0; i < 400; i++) {
                int length = i % 60 == 7 ? 20000 + i : (i * 37) % 300;
                byte[] data = Stores.bytes(length, i);
                model.put(new Integer(store.addRecord(data, 0, length)), data);
            }
            for (int id = 2; id <= 400; id += 3) {
                store.deleteRecord(id);
                model.remove(new Integer(id));
            }
            int failAt = f == 0 ? 0 : f == 1 ? 1 : f == 2 ? changes / 2 : changes;
            int before = Volume.changeCount();
            Volume.failChangesFrom(failAt, true);
            boolean failed = false;
            try {
                store.closeRecordStore();
            } catch (RecordStoreException e) {
                failed = true;
            } finally {
                Volume.failChangesFrom(0, false);
            }
            String what = "closed, failing at change " + failAt;
            StoreFile file = Stores.checkFile(what, prefix, model);
            Check.that(failed == (failAt != 0), what + ": the failure reported");
            if (failAt == 0) {
                changes = Volume.changeCount() - before;
                // Several writes, so that the middle one is inside the packing: the head
                // of the rollback file with the saves made before the first block write (the
                // store header's and the windows') go out as one write, then that block
                // write, the later block writes (each after the saves made since it, in one
                // write, when there are any), the store header, the clearing and the cut.
                Check.that(changes >= 6, "a packing of several writes: " + changes);
                Check.equal("packed", 0, file.freeBlocks);
            }
            store = RecordStore.openRecordStore("s", false);
            Stores.checkRecords(what + ", reopened", store, model);
            store.closeRecordStore();
            file = Stores.checkFile(what + ", closed again", prefix, model);
            Check.equal("packed at the next close", 0, file.freeBlocks);
            Check.equal("cut after the last block", 72 + file.dataEnd, file.bytes.length);
        }
    }

    /**
     * A damaged last block whose size runs past the data end: the packing at the close fails
     * and leaves the file as it was (it used to loop for ever looking for the missing bytes).
     */
    private void blockPastTheDataEnd() throws Exception {
        String prefix = Stores.newSuite("overrun");
        RecordStore store = RecordStore.openRecordStore("s", true);
        for (int i = 0; i < 3; i++) {
            store.addRecord(Stores.bytes(20, i), 0, 20);
        }
        store.deleteRecord(1);
        String path = (String) StoreFile.paths(prefix).elementAt(0);
        NativeFile file = NativeFile.open(path, NativeFile.READ | NativeFile.WRITE);
        file.seekWrite(72 + 136 + 8);
        file.write(new byte[] {0, 0, 0, 48 + 64}, 0, 4);
        file.close();
        byte[] damaged = StoreFile.read(path);
        try {
            store.closeRecordStore();
            Check.fail("a packing over a block past the data end succeeded");
        } catch (RecordStoreException expected) {
            // Reported, and undone.
        }
        Check.that(Stores.same(damaged, StoreFile.read(path)), "the file as it was");
    }

    /**
     * A replacement and a deletion of a record whose block header is damaged underneath the
     * open store (another handle writes it, or cuts the file there): each is refused with a
     * RecordStoreException and leaves the file as it was. Four records of 20 bytes are blocks
     * of 48 at data offsets 40, 88, 136 and 184; record 2's header (ID, previous, size, length)
     * is the one damaged, a word at a time, or the file ends inside or before it.
     */
    private void damagedBlockHeaders() throws Exception {
        int big = Integer.MAX_VALUE;
        // {word, value}; word -1: the file is cut at 72 + 88 + value.
        int[][] damages = {
            {2, 0}, {2, 8}, {2, 40}, {2, -16}, {2, big - 15}, {2, 0x80000000}, {2, 160},
            {1, -1}, {1, 88}, {1, 4096}, {1, big},
            {3, -1}, {3, 33}, {3, big}, {3, 0x80000000},
            {0, 3}, {0, 0}, {0, -1}, {0, 0x7fff0000},
            {-1, 8}, {-1, 0},
        };
        for (int i = 0; i < damages.length; i++) {
            int word = damages[i][0];
            int value = damages[i][1];
            String what = (word < 0 ? "cut at " : "word " + word + " ") + value;
            String prefix = Stores.newSuite("header");
            RecordStore store = RecordStore.openRecordStore("s", true);
            for (int r = 0; r < 4; r++) {
                store.addRecord(Stores.bytes(20, r), 0, 20);
            }
            String path = (String) StoreFile.paths(prefix).elementAt(0);
            NativeFile file = NativeFile.open(path, NativeFile.READ | NativeFile.WRITE);
            if (word < 0) {
                file.truncate(72 + 88 + value);
            } else {
                file.seekWrite(72 + 88 + 4 * word);
                file.write(new byte[] {(byte) (value >> 24), (byte) (value >> 16),
                        (byte) (value >> 8), (byte) value}, 0, 4);
            }
            file.close();
            byte[] damaged = StoreFile.read(path);
            for (int op = 0; op < 2; op++) {
                // The deletion first: it finds the block through the index the additions left.
                String change = what + (op == 0 ? ": the deletion" : ": the replacement");
                try {
                    if (op == 0) {
                        store.deleteRecord(2);
                    } else {
                        store.setRecord(2, Stores.bytes(20, 9), 0, 20);
                    }
                    Check.fail(change + " succeeded");
                } catch (RecordStoreException expected) {
                    // Refused, and undone.
                }
                Check.that(Stores.same(damaged, StoreFile.read(path)),
                        change + ": the file as it was");
            }
            store.closeRecordStore();
        }
    }

    /**
     * A closed store file in which one block's size has grown over the blocks after it while
     * staying inside the data end (four records of 20 bytes: blocks of 48 at data offsets 40,
     * 88, 136 and 184, the data end 232). Opened again, the store is damaged wherever the
     * block is met: a lookup that walks past it, a replacement in the block (it used to write
     * over its neighbour's header), and the same block as a free one: an addition that would
     * reuse it and the packing at the close. Each is refused with the damaged store's
     * RecordStoreException and leaves the file as it was.
     */
    private void blocksGrownOverTheirNeighbours() throws Exception {
        // {data offset of the grown block, growth}
        int[][] growths = {{88, 1}, {88, 16}, {88, 48}, {88, 96}, {136, 48}, {40, 48}};
        for (int i = 0; i < growths.length; i++) {
            int at = growths[i][0];
            int id = (at - 40) / 48 + 1;
            for (int free = 0; free < 2; free++) {
                String what = "block at " + at + " grown by " + growths[i][1]
                        + (free == 1 ? ", free" : "");
                String prefix = Stores.newSuite("grown");
                RecordStore store = RecordStore.openRecordStore("s", true);
                for (int r = 0; r < 4; r++) {
                    store.addRecord(Stores.bytes(20, r), 0, 20);
                }
                store.closeRecordStore();
                String path = (String) StoreFile.paths(prefix).elementAt(0);
                NativeFile file = NativeFile.open(path, NativeFile.READ | NativeFile.WRITE);
                putWord(file, at + 8, 48 + growths[i][1]);
                if (free == 1) {
                    // Freed as the free list's only block: {-1, prev, size, no next}, the
                    // store header's record count and free list head to match.
                    putWord(file, at, -1);
                    putWord(file, at + 12, 0);
                    putWord(file, 0, 3);
                    putWord(file, 20, at);
                }
                file.close();
                byte[] damaged = StoreFile.read(path);
                store = RecordStore.openRecordStore("s", false);
                for (int op = 0; op < 2; op++) {
                    String change = what + (free == 1 ? (op == 0 ? ": an addition" : ": the close")
                            : (op == 0 ? ": a lookup of record 4" : ": a replacement"));
                    try {
                        if (free == 1 && op == 0) {
                            store.addRecord(Stores.bytes(20, 9), 0, 20);
                        } else if (free == 1) {
                            store.closeRecordStore();
                        } else if (op == 0) {
                            store.getRecord(4);
                        } else {
                            store.setRecord(id, Stores.bytes(60, 9), 0, 60);
                        }
                        Check.fail(change + " succeeded");
                    } catch (InvalidRecordIDException e) {
                        Check.fail(change + ": a record hidden by its neighbour");
                    } catch (RecordStoreException expected) {
                        // Damaged, and undone.
                    }
                    Check.that(Stores.same(damaged, StoreFile.read(path)),
                            change + ": the file as it was");
                }
                if (free == 0) {
                    store.closeRecordStore();
                }
            }
        }
    }

    /**
     * The same growth made while the store is open (another handle writes it): the records'
     * places come from the index the additions left, not from a walk. A replacement in the
     * grown block, as long as its old size or shorter (kept whole, or split), is refused and
     * leaves the file as it was; it used to write the new data, or the split's free block,
     * over the neighbour's header.
     */
    private void grownBlockOfAnOpenStore() throws Exception {
        // {data offset of the grown block, growth, new length}
        int[][] cases = {{88, 48, 20}, {88, 48, 60}, {40, 96, 20}, {136, 48, 50}};
        for (int i = 0; i < cases.length; i++) {
            int at = cases[i][0];
            int id = (at - 40) / 48 + 1;
            String what = "block at " + at + " grown by " + cases[i][1] + ", replaced by "
                    + cases[i][2] + " bytes";
            String prefix = Stores.newSuite("open");
            RecordStore store = RecordStore.openRecordStore("s", true);
            for (int r = 0; r < 4; r++) {
                store.addRecord(Stores.bytes(20, r), 0, 20);
            }
            String path = (String) StoreFile.paths(prefix).elementAt(0);
            NativeFile file = NativeFile.open(path, NativeFile.READ | NativeFile.WRITE);
            putWord(file, at + 8, 48 + cases[i][1]);
            file.close();
            byte[] damaged = StoreFile.read(path);
            try {
                store.setRecord(id, Stores.bytes(cases[i][2], 9), 0, cases[i][2]);
                Check.fail(what + ": succeeded");
            } catch (RecordStoreException expected) {
                // Damaged, and undone.
            }
            Check.that(Stores.same(damaged, StoreFile.read(path)), what + ": the file as it was");
            store.closeRecordStore();
        }
    }

    /**
     * A packing at the close that meets the grown block only after it has written moved
     * blocks out (100 records of 1000 bytes, blocks of 1024 from data offset 40, more than a
     * window of the packing; record 1 freed, record 90 grown over record 91): the close is
     * refused and the file is as it was, what was written undone.
     */
    private void grownBlockPastThePackingsWindow() throws Exception {
        String prefix = Stores.newSuite("window");
        RecordStore store = RecordStore.openRecordStore("s", true);
        for (int r = 0; r < 100; r++) {
            store.addRecord(Stores.bytes(1000, r), 0, 1000);
        }
        store.closeRecordStore();
        String path = (String) StoreFile.paths(prefix).elementAt(0);
        NativeFile file = NativeFile.open(path, NativeFile.READ | NativeFile.WRITE);
        putWord(file, 40, -1);
        putWord(file, 40 + 12, 0);
        putWord(file, 0, 99);
        putWord(file, 20, 40);
        putWord(file, 40 + 89 * 1024 + 8, 2048);
        file.close();
        byte[] damaged = StoreFile.read(path);
        store = RecordStore.openRecordStore("s", false);
        try {
            store.closeRecordStore();
            Check.fail("a packing over a grown block succeeded");
        } catch (RecordStoreException expected) {
            // Damaged, and undone.
        }
        Check.that(Stores.same(damaged, StoreFile.read(path)),
                "a packing over a grown block: the file as it was");
    }

    /** Writes a big-endian word at a data offset of a store file. */
    private static void putWord(NativeFile file, int at, int value) throws Exception {
        file.seekWrite(72 + at);
        file.write(new byte[] {(byte) (value >> 24), (byte) (value >> 16), (byte) (value >> 8),
                (byte) value}, 0, 4);
    }

    /** Free space beyond 2 GB saturates instead of wrapping to a negative figure. */
    private void sizeAvailableOnLargeVolumes() throws Exception {
        Stores.newSuite("large");
        RecordStore store = RecordStore.openRecordStore("s", true);
        Volume.setFreeBytes(Integer.MAX_VALUE);
        try {
            Check.equal("available", Integer.MAX_VALUE - 40, store.getSizeAvailable());
            Volume.setFreeBytes(1000);
            Check.equal("available on a small volume", 1000 + 40 - 40, store.getSizeAvailable());
            Volume.setFreeBytes(0);
            Check.equal("nothing below 32 bytes", 0, store.getSizeAvailable());
        } finally {
            Volume.setFreeBytes(-1);
        }
        store.closeRecordStore();
    }
}
