package com.vorx.rms;

import java.io.IOException;
import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordStoreException;
import javax.microedition.rms.RecordStoreFullException;
import javax.microedition.rms.RecordStoreNotFoundException;

/**
 * The engine behind one open record store. The record area of its file starts with the
 * 40-byte store header {records, access mode, version, next ID, last block, first free block,
 * time of the last change (8 bytes), data start (40), data end}, followed by blocks of 16-byte
 * multiples chained backwards from the last block; freed blocks inside the chain are linked
 * into a free list, first fit, the last freed first.
 *
 * Every change runs inside a change of the file (RecordFile.beginChange .. endChange) and ends
 * with the store header written: when any write fails the change is rolled back and the
 * in-memory header read again, so the store stays as it was before the call. Callers hold the
 * store's lock; the engine has none.
 */
public final class RecordStoreImpl extends RecordStoreBackend {
    public static final int STORE_HEADER_SIZE = 40;
    private static final int DATA_START = 40;
    /** Blocks are split only when at least this much would remain. */
    private static final int MIN_SPLIT = 32;
    /** The longest record read with its header in one read of the file. */
    private static final int ONE_READ = 4096;

    public String name;
    public String prefix;
    public int openCount;
    private RecordFile file;
    private RecordCache cache;
    public int nextId;
    public int version;
    public int mode;
    public int numRecords;
    public long lastModified;
    private int lastBlock;
    private int freeHead;
    private int dataStart;
    public int dataEnd;
    private final byte[] headerBuffer = new byte[STORE_HEADER_SIZE];
    /** The header and data of a record read at once (readKnown); made at first use. */
    private byte[] oneRead;
    /** A failed change whose rollback has not been completed yet. */
    private boolean damaged;
    /** The header fields as the running change found them. */
    private int savedNumRecords;
    private int savedMode;
    private int savedVersion;
    private int savedNextId;
    private int savedLastBlock;
    private int savedFreeHead;
    private int savedDataEnd;
    private long savedLastModified;

    private RecordStoreImpl(String prefix, String name) {
        this.prefix = prefix;
        this.name = name;
        nextId = 1;
        dataStart = DATA_START;
        dataEnd = DATA_START;
        cache = new RecordCache();
    }

    /**
     * Opens (or, with create, makes with the given access mode) store name of the suite with
     * storage prefix prefix for the suite callerPrefix.
     */
    public static RecordStoreImpl open(String callerPrefix, String prefix, String name,
            boolean create, int mode) throws RecordStoreException {
        RecordStoreImpl engine = new RecordStoreImpl(prefix, name);
        RecordFile file = new RecordFile();
        engine.file = file;
        try {
            boolean existing = file.open(prefix, name, create);
            if (!file.found) {
                throw new RecordStoreNotFoundException();
            }
            if (!existing || !engine.readStoreHeader()) {
                // A new store, or a file whose creation ended before its store header was
                // written: an empty store.
                engine.mode = existing && !create ? 0 : mode;
                engine.change();
                engine.commitChange();
            }
        } catch (IOException e) {
            boolean full = file.failedGrowing();
            engine.abandon();
            throw full ? new RecordStoreFullException() : new RecordStoreException();
        } catch (RecordStoreException e) {
            engine.abandon();
            throw e;
        }
        engine.openCount = 1;
        if (engine.mode == 0 && !prefix.equals(callerPrefix)) {
            engine.openCount = 0;
            engine.dropFile();
            throw new SecurityException();
        }
        return engine;
    }

    /** Removes the file of a store that is not open. */
    public static void deleteStore(String prefix, String name) throws RecordStoreException {
        RecordFile file = new RecordFile();
        try {
            file.open(prefix, name, false);
            if (!file.found) {
                file.close();
                throw new RecordStoreNotFoundException();
            }
            if (!file.delete()) {
                throw new RecordStoreException();
            }
        } catch (IOException e) {
            throw new RecordStoreException();
        }
    }

    // Records.

    public int addRecord(final byte[] data, final int offset, final int numBytes)
            throws RecordStoreException {
        checkUsable();
        file.reserveForRecord(numBytes);
        return apply(new Change() {
            int run() throws IOException, RecordStoreException {
                int id = nextId;
                RecordBlock block = allocate(id, numBytes, data, offset);
                cache.put(block);
                nextId++;
                numRecords++;
                version++;
                return id;
            }
        });
    }

    public void setRecord(final int id, final byte[] data, final int offset, final int numBytes)
            throws RecordStoreException {
        checkUsable();
        file.reserveForRecord(numBytes);
        apply(new Change() {
            int run() throws IOException, RecordStoreException {
                RecordBlock block = findSaving(id, true);
                if (numBytes <= block.size - RecordBlock.HEADER_SIZE) {
                    int need = RecordBlock.sizeFor(numBytes);
                    if (block.size - need >= MIN_SPLIT) {
                        split(block, need);
                    }
                    block.length = numBytes;
                    // Header and data are neighbours: one write, and one range saved.
                    block.writeWithData(data, offset);
                    cache.put(block);
                } else {
                    RecordBlock moved = allocate(id, numBytes, data, offset);
                    // Cutting the new block from a free block just before the old one changes
                    // the old block's link: read it again before freeing it.
                    block.load(block.offset);
                    cache.put(moved);
                    free(block);
                }
                version++;
                return 0;
            }
        });
    }

    public void deleteRecord(final int id) throws RecordStoreException {
        apply(new Change() {
            int run() throws IOException, RecordStoreException {
                RecordBlock block = findSaving(id, false);
                cache.remove(id);
                free(block);
                numRecords--;
                version++;
                return 0;
            }
        });
    }

    public int getRecordSize(int id) throws RecordStoreException {
        checkUsable();
        try {
            return find(id, true).length;
        } catch (IOException e) {
            throw new RecordStoreException();
        }
    }

    /** Copies the record into buffer at offset; answers its length. */
    public int getRecord(int id, byte[] buffer, int offset) throws RecordStoreException {
        checkUsable();
        try {
            RecordBlock block = find(id, true);
            block.readData(buffer, offset);
            return block.length;
        } catch (IOException e) {
            throw new RecordStoreException();
        }
    }

    /** A copy of the record, or null for an empty one. */
    public byte[] getRecord(int id) throws RecordStoreException {
        checkUsable();
        try {
            byte[] known = readKnown(id);
            if (known != null) {
                return known;
            }
            RecordBlock block = find(id, true);
            if (block.length == 0) {
                return null;
            }
            byte[] data = new byte[block.length];
            block.readData(data, 0);
            return data;
        } catch (IOException e) {
            throw new RecordStoreException();
        }
    }

    /**
     * The record of id in one read of the file, when the cache knows its block and the
     * header read with the data still says so (the same ID, the same length, not empty);
     * else null, and the caller takes the way through find, which reads the header again. Reading the header apart
     * costs a second read for every record an enumeration or a sort fetches.
     */
    private byte[] readKnown(int id) throws IOException {
        RecordBlock block = cache.get(id);
        if (block == null || block.length <= 0 || block.length > ONE_READ) {
            return null;
        }
        int length = block.length;
        int count = RecordBlock.HEADER_SIZE + length;
        if (oneRead == null || oneRead.length < count) {
            oneRead = new byte[RecordBlock.sizeFor(ONE_READ)];
        }
        // A short read (a file that ends inside the last block's data) reads as zeros.
        int got = file.read(block.offset, oneRead, 0, count);
        if (got < RecordBlock.HEADER_SIZE) {
            return null;
        }
        for (int i = got; i < count; i++) {
            oneRead[i] = 0;
        }
        // Only the ID and the length matter to a read; find checks the whole header of a
        // block that changed.
        if (RecordFile.readInt(oneRead, 0) != id || RecordFile.readInt(oneRead, 12) != length) {
            return null;
        }
        byte[] data = new byte[length];
        System.arraycopy(oneRead, RecordBlock.HEADER_SIZE, data, 0, length);
        return data;
    }

    /** Every record ID, the last block's first; null once closed. */
    public int[] getRecordIDs() {
        if (file == null) {
            return null;
        }
        int[] ids = new int[numRecords];
        int count = 0;
        try {
            checkUsable();
            ChainReader chain = new ChainReader();
            // The walk passes every record: each goes into the cache for the reads to come.
            for (int at = lastBlock; at != 0 && count < ids.length;) {
                RecordBlock block = new RecordBlock(file);
                chain.load(block, at);
                if (block.id > 0) {
                    ids[count++] = block.id;
                    cache.put(block);
                }
                at = block.prev;
            }
        } catch (IOException e) {
            // A damaged chain gives the IDs found before the damage.
        } catch (RecordStoreException e) {
            // So does a store whose failed change could not be undone yet.
        }
        if (count < ids.length) {
            int[] found = new int[count];
            System.arraycopy(ids, 0, found, 0, count);
            ids = found;
        }
        return ids;
    }

    public void setMode(final int mode) throws RecordStoreException {
        apply(new Change() {
            int run() {
                RecordStoreImpl.this.mode = mode;
                return 0;
            }
        });
    }

    public int getSizeAvailable() throws RecordStoreException {
        try {
            int available = file.sizeAvailable() - dataEnd;
            return available < 32 ? 0 : available;
        } catch (IOException e) {
            throw new RecordStoreException();
        }
    }

    /**
     * One closing less; the last one packs the blocks when some are free, cuts the file and
     * closes it.
     */
    public void close() throws RecordStoreException {
        if (--openCount > 0) {
            return;
        }
        boolean failed = false;
        try {
            if (freeHead != 0 && !damaged) {
                compact();
                file.truncate(dataEnd);
            }
        } catch (RecordStoreFullException e) {
            // No room to pack on a full volume: the free blocks stay, the store is whole, and
            // closing must not fail for it (a MIDlet could do nothing about it).
            failed = !file.volumeFull();
        } catch (IOException e) {
            failed = true;
        } catch (RecordStoreException e) {
            failed = true;
        }
        try {
            file.close();
        } catch (IOException e) {
            failed = true;
        }
        file = null;
        cache = null;
        if (failed) {
            throw new RecordStoreException();
        }
    }

    public boolean equals(Object other) {
        if (other == this) {
            return true;
        }
        if (!(other instanceof RecordStoreImpl)) {
            return false;
        }
        RecordStoreImpl engine = (RecordStoreImpl) other;
        return name.equals(engine.name) && prefix.equals(engine.prefix);
    }

    // Blocks.

    /**
     * The block of record id; InvalidRecordIDException when there is none. The record blocks
     * the walk passes go into the cache, which keeps every block it is given, so reading a
     * store through in any order walks the chain at most once; the block found goes in when
     * keep is true.
     */
    private RecordBlock find(int id, boolean keep) throws IOException, InvalidRecordIDException {
        RecordBlock block = cache.get(id);
        if (block != null) {
            // The index gives the place; the header is read there again, so what the caller
            // changes is the block as the file holds it.
            try {
                block.load(block.offset);
                if (block.id == id) {
                    return block;
                }
            } catch (IOException e) {
                // Not a block there any more: found by the walk below.
            }
            cache.remove(id);
        }
        if (id > 0) {
            ChainReader chain = new ChainReader();
            for (int at = lastBlock; at != 0; at = block.prev) {
                block = new RecordBlock(file);
                chain.load(block, at);
                if (block.id == id) {
                    if (keep) {
                        cache.put(block);
                    }
                    return block;
                }
                if (block.id > 0) {
                    cache.put(block);
                }
            }
        }
        throw new InvalidRecordIDException();
    }

    /**
     * find for a change that will write over the block of id: its header (and, when whole, the
     * rest of the block) is read in one read and saved in the rollback file from that read at
     * once, so that the change's writes there read nothing more to save them. The last block
     * is found without saving: a deletion cuts it off without writing to it, and a change
     * that saves nothing leaves the rollback file alone.
     */
    private RecordBlock findSaving(int id, boolean whole) throws IOException, RecordStoreException {
        RecordBlock block = cache.get(id);
        if (block == null || block.offset == lastBlock) {
            return find(id, false);
        }
        int count = whole ? block.size : RecordBlock.HEADER_SIZE;
        if (count > RecordBlock.sizeFor(ONE_READ)) {
            return find(id, false);
        }
        if (oneRead == null || oneRead.length < count) {
            oneRead = new byte[RecordBlock.sizeFor(ONE_READ)];
        }
        int got = file.read(block.offset, oneRead, 0, count);
        if (got < RecordBlock.HEADER_SIZE) {
            return find(id, false);
        }
        for (int i = got; i < count; i++) {
            oneRead[i] = 0;
        }
        try {
            block.parse(oneRead, 0, block.offset);
        } catch (IOException e) {
            return find(id, false);
        }
        if (block.id != id || (whole && block.size != count)) {
            return find(id, false);
        }
        file.saveRead(block.offset, oneRead, 0, count);
        return block;
    }

    /**
     * Reads the chain backwards a window at a time: the headers of neighbouring blocks come
     * from one read instead of one each. Used only between changes of the file.
     */
    private final class ChainReader {
        private static final int WINDOW = 2048;
        private final byte[] window = new byte[WINDOW];
        private int start;
        private int end;

        void load(RecordBlock block, int at) throws IOException {
            if (at < start || at + RecordBlock.HEADER_SIZE > end) {
                start = at + RecordBlock.HEADER_SIZE - WINDOW;
                if (start < 0) {
                    start = 0;
                }
                end = start + file.read(start, window, 0, at + RecordBlock.HEADER_SIZE - start);
                if (at + RecordBlock.HEADER_SIZE > end) {
                    throw new IOException("damaged");
                }
            }
            block.parse(window, at - start, at);
        }
    }

    /**
     * A block for record id with n data bytes (from data[from...], or left as they are when data
     * is null): the first free block that fits, else a new one at the end.
     */
    private RecordBlock allocate(int id, int n, byte[] data, int from)
            throws IOException, RecordStoreException {
        int need = RecordBlock.sizeFor(n);
        RecordBlock block = new RecordBlock(file);
        int steps = 0;
        for (int at = freeHead; at != 0; at = block.length) {
            block.load(at);
            if (block.id != -1 || ++steps > dataEnd / RecordBlock.HEADER_SIZE) {
                throw new RecordStoreException();
            }
            if (block.size >= need) {
                unlink(block);
                block.id = id;
                if (block.size - need >= MIN_SPLIT) {
                    split(block, need);
                }
                block.length = n;
                block.write();
                if (data != null) {
                    block.writeData(data, from);
                }
                return block;
            }
        }
        block.offset = dataEnd;
        block.id = id;
        block.prev = lastBlock;
        block.size = need;
        block.length = n;
        block.writeWhole(data, from);
        lastBlock = block.offset;
        dataEnd += need;
        return block;
    }

    /** Takes a free block out of the free list. */
    private void unlink(RecordBlock block) throws IOException, RecordStoreException {
        if (freeHead == block.offset) {
            freeHead = block.length;
            return;
        }
        RecordBlock previous = new RecordBlock(file);
        int steps = 0;
        for (int at = freeHead; at != 0; at = previous.length) {
            previous.load(at);
            if (previous.id != -1 || ++steps > dataEnd / RecordBlock.HEADER_SIZE) {
                throw new RecordStoreException();
            }
            if (previous.length == block.offset) {
                previous.length = block.length;
                previous.write();
                return;
            }
        }
    }

    /** Shrinks a block to need bytes; the rest becomes a free block unless it was the last. */
    private void split(RecordBlock block, int need) throws IOException {
        int oldSize = block.size;
        block.size = need;
        if (block.offset == lastBlock) {
            dataEnd = block.offset + need;
            return;
        }
        RecordBlock rest = new RecordBlock(file);
        rest.offset = block.offset + need;
        rest.id = -1;
        rest.prev = block.offset;
        rest.size = oldSize - need;
        free(rest);
        RecordBlock next = new RecordBlock(file);
        next.load(block.offset + oldSize);
        next.prev = rest.offset;
        next.write();
        if (next.id > 0) {
            cache.put(next);
        }
    }

    /** Frees a block: the last one is cut off, any other joins the free list. */
    private void free(RecordBlock block) throws IOException {
        if (block.offset == lastBlock) {
            lastBlock = block.prev;
            dataEnd = block.offset;
            return;
        }
        block.id = -1;
        block.length = freeHead;
        freeHead = block.offset;
        block.write();
    }

    /** Moves every record block down over the free blocks before it, keeping their order. */
    private void compact() throws RecordStoreException {
        apply(new Change() {
            int run() throws IOException {
                Compaction packed = Compaction.pack(file, dataStart, dataEnd);
                if (packed.writeAt == 0) {
                    untouched = true;
                } else {
                    lastBlock = packed.lastKept;
                    dataEnd = packed.writeAt;
                    freeHead = 0;
                }
                return 0;
            }
        });
    }

    // Changes and the store header.

    /** The work of one change, done by apply between its start and its store header. */
    private abstract class Change {
        /** Set by work that found nothing to do: the change ends without a new store header. */
        boolean untouched;

        /** Does the work; answers what apply answers. */
        abstract int run() throws IOException, RecordStoreException;
    }

    /**
     * Runs work as one change and ends it with the store header written. Any failure undoes
     * the change; a failed write is reported as failure() finds it.
     */
    private int apply(Change work) throws RecordStoreException {
        change();
        boolean ended = false;
        try {
            int result = work.run();
            if (work.untouched) {
                file.endChange();
            } else {
                commitChange();
            }
            ended = true;
            return result;
        } catch (IOException e) {
            throw failure();
        } finally {
            if (!ended) {
                undoChange();
            }
        }
    }

    /** Starts a change; a store whose last failed change is still not undone refuses. */
    private void change() throws RecordStoreException {
        checkUsable();
        savedNumRecords = numRecords;
        savedMode = mode;
        savedVersion = version;
        savedNextId = nextId;
        savedLastBlock = lastBlock;
        savedFreeHead = freeHead;
        savedDataEnd = dataEnd;
        savedLastModified = lastModified;
        file.beginChange(dataEnd, STORE_HEADER_SIZE);
    }

    /** Writes the store header and ends the change. */
    private void commitChange() throws IOException {
        lastModified = System.currentTimeMillis();
        byte[] header = headerBuffer;
        RecordFile.writeInt(numRecords, header, 0);
        RecordFile.writeInt(mode, header, 4);
        RecordFile.writeInt(version, header, 8);
        RecordFile.writeInt(nextId, header, 12);
        RecordFile.writeInt(lastBlock, header, 16);
        RecordFile.writeInt(freeHead, header, 20);
        RecordFile.writeLong(lastModified, header, 24);
        RecordFile.writeInt(dataStart, header, 32);
        RecordFile.writeInt(dataEnd, header, 36);
        file.writeEnding(0, header);
        file.endChange();
    }

    /** The exception of a failed change: full when a write needed more space. */
    private RecordStoreException failure() {
        return file.failedGrowing() ? new RecordStoreFullException() : new RecordStoreException();
    }

    /**
     * Takes the header fields back to where the change found them and rolls the file back;
     * when that fails, every later call tries again before it does anything else.
     */
    private void undoChange() {
        numRecords = savedNumRecords;
        mode = savedMode;
        version = savedVersion;
        nextId = savedNextId;
        lastBlock = savedLastBlock;
        freeHead = savedFreeHead;
        dataEnd = savedDataEnd;
        lastModified = savedLastModified;
        cache = new RecordCache();
        try {
            file.rollBack();
            damaged = false;
        } catch (IOException e) {
            damaged = true;
        }
    }

    private void checkUsable() throws RecordStoreException {
        if (damaged) {
            try {
                file.rollBack();
                damaged = false;
            } catch (IOException e) {
                throw new RecordStoreException();
            }
        }
    }

    /**
     * Reads the store header; false when the file holds none yet (too short, or cleared).
     * IOException when it cannot be a store header.
     */
    private boolean readStoreHeader() throws IOException {
        byte[] header = headerBuffer;
        int read = file.read(0, header);
        int start = RecordFile.readInt(header, 32);
        int end = RecordFile.readInt(header, 36);
        if (read < STORE_HEADER_SIZE || (start == 0 && end == 0)) {
            return false;
        }
        int last = RecordFile.readInt(header, 16);
        int free = RecordFile.readInt(header, 20);
        // The file may end before the data end: slack after the last record is not written.
        if (start != DATA_START || end < start || last < 0 || last >= end || free < 0
                || free >= end) {
            throw new IOException("damaged");
        }
        numRecords = RecordFile.readInt(header, 0);
        mode = RecordFile.readInt(header, 4);
        version = RecordFile.readInt(header, 8);
        nextId = RecordFile.readInt(header, 12);
        lastBlock = last;
        freeHead = free;
        lastModified = RecordFile.readLong(header, 24);
        dataStart = start;
        dataEnd = end;
        return true;
    }

    /** Drops the file of a failed open; a store that this open made goes again. */
    private void abandon() {
        if (file.created && file.file != null) {
            file.delete();
        }
        dropFile();
    }

    private void dropFile() {
        try {
            file.close();
        } catch (IOException ignored) {
            // Dropped either way.
        }
        file = null;
        cache = null;
    }
}
