package com.vorx.rms;

import com.vorx.io.NativeFile;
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
    /** Where the first block starts; stampHeader (store_header_natives.cpp) packs the same. */
    private static final int DATA_START = 40;
    /** Blocks are split only when at least this much would remain. */
    private static final int MIN_SPLIT = 32;
    /** The longest block read and saved whole for a replacement in one read of the file. */
    private static final int ONE_READ = 4096;
    /** Bytes read at a record's block to read the record: its header and up to 496 bytes. */
    private static final int PEEK = 512;
    /**
     * Records a store takes at most: an enumeration holds an int for each (and a second
     * copy while it changes), so the bound keeps that within an eighth of the heap.
     */
    static final int MAX_RECORDS = (int) Math.min(Integer.MAX_VALUE,
            Runtime.getRuntime().totalMemory() / 32);

    public String name;
    public String prefix;
    public int openCount;
    private RecordFile file;
    /**
     * Where some of the records lie, and which stretch of the file holds which IDs. Not
     * private, as findSaving, allocate, split and free: the changes' inner classes reach them
     * without an accessor method.
     */
    RecordIndex index;
    private final RecordRanges ranges = new RecordRanges();
    public int nextId;
    public int version;
    public int mode;
    public int numRecords;
    public long lastModified;
    private int lastBlock;
    private int freeHead;
    private int dataStart;
    public int dataEnd;
    /**
     * The store header as last written or read; the file keeps it for saving the header, so
     * only commitChange and readStoreHeader write to it.
     */
    private final byte[] headerBuffer = new byte[STORE_HEADER_SIZE];
    /** The header and data of a record read at once; made at first use. */
    private byte[] oneRead;
    /**
     * The header object of reads: a record read's, parsed from oneRead, and the next block's
     * that checkFollowed reads; nothing keeps it past the read. Made at first use.
     */
    private RecordBlock peeked;
    /** The window of the walks of the record area; made at first use. */
    private byte[] window;
    /** Bytes read ahead for runs of reads through the area (a sort, an enumeration). */
    private final ReadAhead ahead = new ReadAhead();
    /**
     * The changes of setRecord and deleteRecord and the block a change is about, made once:
     * the engine runs one change at a time, under the store's lock.
     */
    private final Replacement replacement = new Replacement();
    private final Deletion deletion = new Deletion();
    private RecordBlock changed;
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
        index = new RecordIndex();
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
        checkRoom(numBytes, true);
        file.reserveForRecord(numBytes);
        return apply(new Change() {
            int run() throws IOException, RecordStoreException {
                int id = nextId;
                RecordBlock block = allocate(id, numBytes, data, offset);
                index.put(id, block.offset);
                nextId++;
                numRecords++;
                version++;
                return id;
            }
        });
    }

    public void setRecord(int id, byte[] data, int offset, int numBytes)
            throws RecordStoreException {
        checkUsable();
        checkRoom(numBytes, false);
        file.reserveForRecord(numBytes);
        Replacement work = replacement;
        work.id = id;
        work.data = data;
        work.offset = offset;
        work.numBytes = numBytes;
        try {
            apply(work);
        } finally {
            // The caller's array is not kept past the call.
            work.data = null;
        }
    }

    /** setRecord's change; one per store, used under the store's lock. */
    private final class Replacement extends Change {
        int id;
        byte[] data;
        int offset;
        int numBytes;

        int run() throws IOException, RecordStoreException {
            RecordBlock block = findSaving(id, locate(id), true);
            if (numBytes <= block.size - RecordBlock.HEADER_SIZE) {
                int need = RecordBlock.sizeFor(numBytes);
                if (block.size - need >= MIN_SPLIT) {
                    split(block, need);
                }
                block.length = numBytes;
                // Header and data are neighbours: one write, and one range saved.
                block.writeWithData(data, offset);
            } else {
                RecordBlock moved = allocate(id, numBytes, data, offset);
                // Cutting the new block from a free block just before the old one changes
                // the old block's link: read it again before freeing it.
                block.load(block.offset, dataEnd);
                index.put(id, moved.offset);
                free(block);
            }
            version++;
            return 0;
        }
    }

    public void deleteRecord(int id) throws RecordStoreException {
        Deletion work = deletion;
        work.id = id;
        apply(work);
    }

    /** deleteRecord's change; one per store, used under the store's lock. */
    private final class Deletion extends Change {
        int id;

        int run() throws IOException, RecordStoreException {
            ended = delete(id);
            return 0;
        }
    }

    /**
     * Deletion's work: answers whether it has ended the change itself. Not private, as
     * findSaving: the change reaches it without an accessor method.
     */
    boolean delete(int id) throws IOException, RecordStoreException {
        int at = locate(id);
        RecordBlock block;
        if (at != lastBlock && file.savesAlone(at, STORE_HEADER_SIZE)) {
            // A block inside the area: read, saved, freed and the change ended in one call.
            int done = deleteInside(file.file, file, at, id);
            if (done >= 0) {
                index.remove(id);
                numRecords--;
                version++;
                freeHead = at;
                file.endedAlone(headerBuffer, done);
                return true;
            }
            if (done == -1) {
                throw new IOException(file.path);
            }
            // Not the record's header there: looked for, and saved by the write.
            block = find(id);
        } else {
            block = findSaving(id, at, false);
        }
        index.remove(id);
        // The block's header is the change's last write: it goes with the store header.
        free(block, true);
        numRecords--;
        version++;
        return false;
    }

    public int getRecordSize(int id) throws RecordStoreException {
        checkUsable();
        try {
            return find(id).length;
        } catch (IOException e) {
            throw new RecordStoreException();
        }
    }

    /** Copies the record into buffer at offset; answers its length. */
    public int getRecord(int id, byte[] buffer, int offset) throws RecordStoreException {
        checkUsable();
        try {
            RecordBlock block = find(id);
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
            return readAt(id, locate(id), false);
        } catch (IOException e) {
            throw new RecordStoreException();
        }
    }

    /**
     * Record id as getRecord answers it, its block looked for first at data offset at (from
     * offsetsOf; 0 when not known). Reads that go through the area at random (alone) pass the
     * read-ahead windows by: they would find nothing there.
     */
    public byte[] getRecordAt(int id, int at, boolean alone) throws RecordStoreException {
        if (at == 0) {
            return getRecord(id);
        }
        checkUsable();
        try {
            return readAt(id, at, alone);
        } catch (IOException e) {
            throw new RecordStoreException();
        }
    }

    /**
     * The data offsets of the blocks of ids, which come in the order getRecordIDs gives them
     * (a filter may have left some out), from one walk of the area; 0 for an ID that the walk
     * does not meet in that order. A sort reads its records through them: in a store larger
     * than the index each lookup by ID would read a stretch of the file.
     */
    public int[] offsetsOf(int[] ids) {
        int[] offsets = new int[ids.length];
        if (file == null) {
            return offsets;
        }
        try {
            checkUsable();
            int k = ids.length - 1;
            BlockScanner scan = scanner(dataStart, dataEnd);
            while (k >= 0 && scan.next()) {
                if (scan.id > 0 && scan.id == ids[k]) {
                    offsets[k--] = scan.offset;
                }
            }
        } catch (IOException e) {
            // Every ID is looked up one by one: the block met last before the damage may be
            // the one whose size is wrong.
            offsets = new int[ids.length];
        } catch (RecordStoreException e) {
            // So are they when a failed change could not be undone yet.
        }
        return offsets;
    }

    /**
     * Record id from its block at data offset at: the header and a small record come in one
     * read (through the read-ahead windows unless alone); a header that does not name the
     * record there sends the read through find.
     */
    private byte[] readAt(int id, int at, boolean alone)
            throws IOException, InvalidRecordIDException {
        if (peeked == null) {
            peeked = new RecordBlock(file);
        }
        RecordBlock block = peeked;
        byte[] bytes;
        int p = 0;
        int inPeek = PEEK - RecordBlock.HEADER_SIZE;
        if (!alone && ahead.holds(file, dataEnd, at, RecordBlock.HEADER_SIZE, PEEK)) {
            bytes = ahead.window;
            p = ahead.at;
            inPeek = ahead.available - RecordBlock.HEADER_SIZE;
        } else {
            peek(at, PEEK);
            bytes = oneRead;
        }
        try {
            block.parse(bytes, p, at, dataEnd);
        } catch (IOException e) {
            block.id = 0;
        }
        if (block.id != id) {
            block = find(id);
            inPeek = 0;
        }
        if (block.length == 0) {
            return null;
        }
        byte[] data = new byte[block.length];
        if (inPeek > block.length) {
            inPeek = block.length;
        }
        System.arraycopy(bytes, p + RecordBlock.HEADER_SIZE, data, 0, inPeek);
        if (inPeek < block.length) {
            file.read(block.offset + RecordBlock.HEADER_SIZE + inPeek, data, inPeek,
                    block.length - inPeek);
        }
        return data;
    }

    /**
     * A deletion of record id whose block is likely at data offset at, inside the area, in one
     * native call: the block's header read, and when it names the record, the four writes of
     * the separate steps (the rollback file's first write with the store header's and the
     * block header's old bytes, the block freed as the free list's head, the store header
     * stamped with one record less and the version one more, the clearing). Answers the
     * writes made whole, 0 to 4 (the caller then sets the fields and ends the change,
     * RecordFile.endedAlone); -2 when the header there is not the record's, nothing written;
     * -1 when the read failed. The caller has checked RecordFile.savesAlone.
     */
    private native int deleteInside(NativeFile store, RecordFile file, int at, int id);

    /**
     * peek(at, count) and block.parse(oneRead, 0, at, dataEnd) in one native call: 1; 0 when
     * the header read cannot be one (damage); -1 when the read failed.
     */
    private native int readBlock(NativeFile store, int at, int count, RecordBlock block);

    /** Reads count bytes at data offset at into oneRead, zeros past the file's end. */
    private void peek(int at, int count) throws IOException {
        if (oneRead == null) {
            oneRead = new byte[RecordBlock.sizeFor(ONE_READ)];
        }
        int got = file.read(at, oneRead, 0, count);
        for (int i = got; i < count; i++) {
            oneRead[i] = 0;
        }
    }

    /** Every record ID, the last block's first; null once closed. */
    public int[] getRecordIDs() {
        if (file == null) {
            return null;
        }
        int[] ids = new int[numRecords];
        try {
            checkUsable();
            walk(0, ids);
        } catch (IOException e) {
            // A damaged area gives the IDs found before the damage.
        } catch (RecordStoreException e) {
            // So does a store whose failed change could not be undone yet.
        }
        // The walk lists from the end backwards: the slots it did not reach lead.
        int first = 0;
        while (first < ids.length && ids[first] == 0) {
            first++;
        }
        if (first > 0) {
            int[] found = new int[ids.length - first];
            System.arraycopy(ids, first, found, 0, found.length);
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
        if (numRecords >= MAX_RECORDS) {
            return 0;
        }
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
        index = null;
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
     * The block of record id, its header read from the file; InvalidRecordIDException when
     * there is none.
     */
    private RecordBlock find(int id) throws IOException, InvalidRecordIDException {
        RecordBlock block = new RecordBlock(file);
        int at = placeOf(id);
        if (at != 0) {
            // The index or the stretch gives the place; the header read there must still name
            // the record.
            try {
                block.load(at, dataEnd);
                if (block.id == id) {
                    return block;
                }
            } catch (IOException e) {
                // Not a block there any more: looked for below.
            }
            index.remove(id);
        }
        block.load(search(id), dataEnd);
        if (block.id != id) {
            throw new IOException("damaged");
        }
        return block;
    }

    /**
     * The data offset of the block of record id, or where it is likely to be (its header must
     * say); InvalidRecordIDException when there is none.
     */
    int locate(int id) throws IOException, InvalidRecordIDException {
        int at = placeOf(id);
        return at != 0 ? at : search(id);
    }

    /**
     * Where the block of record id is likely to be without reading the file: the index's
     * place, else the one its stretch of equal blocks gives (records the index lost to others
     * then need no walk); 0 when neither knows.
     */
    private int placeOf(int id) {
        int at = index.get(id);
        return at != 0 ? at : ranges.predict(id);
    }

    /**
     * Looks for record id in the file: in the stretches that may hold it, once the ranges are
     * built (a walk of the whole area builds them at the first search). The records of every
     * stretch read go into the index, so that the records around it need no search.
     */
    private int search(int id) throws IOException, InvalidRecordIDException {
        if (id <= 0 || id >= nextId) {
            throw new InvalidRecordIDException();
        }
        if (!ranges.built()) {
            int at = walk(id, null);
            if (at == 0) {
                throw new InvalidRecordIDException();
            }
            return at;
        }
        // The stretch where the ID would lie were IDs rising with the offset first, then every
        // other that may hold it.
        int guess = ranges.guess(id);
        int at = ranges.holds(guess, id) ? searchStretch(guess, id) : 0;
        for (int s = 0; at == 0 && s < ranges.count(); s++) {
            if (s != guess && ranges.holds(s, id)) {
                at = searchStretch(s, id);
            }
        }
        if (at == 0) {
            throw new InvalidRecordIDException();
        }
        // Again: a record met later in the stretch may have taken its slot.
        index.put(id, at);
        return at;
    }

    /**
     * Reads a stretch, its records into the index; answers where id is, 0 when not there. A
     * damaged stretch leaves nothing in the index (see walk).
     */
    private int searchStretch(int stretch, int id) throws IOException {
        int found = 0;
        BlockScanner scan = scanner(ranges.start(stretch), ranges.end(stretch));
        try {
            while (scan.next()) {
                if (scan.id > 0) {
                    index.put(scan.id, scan.offset);
                    if (scan.id == id) {
                        found = scan.offset;
                    }
                }
            }
        } catch (IOException e) {
            index.clear();
            throw e;
        }
        return found;
    }

    /**
     * Walks the whole area: builds the ranges and puts the records it passes into the index.
     * With ids, lists their IDs newest block first, from the end of ids backwards (as many as
     * fit). Answers the data offset of record wanted's block (0 when there is none), which the
     * index then holds. A damaged area leaves the ranges and the index empty.
     */
    private int walk(int wanted, int[] ids) throws IOException {
        ranges.begin(dataStart);
        int found = 0;
        int listed = ids == null ? 0 : ids.length;
        BlockScanner scan = scanner(dataStart, dataEnd);
        try {
            while (scan.next()) {
                ranges.append(scan.offset, scan.size, scan.id);
                if (scan.id > 0) {
                    index.put(scan.id, scan.offset);
                    if (scan.id == wanted) {
                        found = scan.offset;
                    }
                    if (listed > 0) {
                        ids[--listed] = scan.id;
                    }
                }
            }
        } catch (IOException e) {
            // A block's size is known sound only once the next block names it: the one met
            // last before the damage may be the one at fault, so nothing of the walk stays.
            ranges.drop();
            index.clear();
            throw e;
        }
        if (found != 0) {
            index.put(wanted, found);
        }
        return found;
    }

    private BlockScanner scanner(int start, int end) {
        if (window == null || (window.length < BlockScanner.WINDOW && window.length < dataEnd)) {
            window = BlockScanner.windowFor(dataEnd);
        }
        // The area's first block names none before it; its last is the store header's.
        return new BlockScanner(file, window, start, end, start == dataStart ? 0 : -1,
                end == dataEnd ? lastBlock : -1);
    }

    /**
     * find for a change that will write over the block of id, likely at data offset at
     * (locate): its header (and, when whole, the
     * rest of the block) is read in one read and saved in the rollback file from that read at
     * once, so that the change's writes there read nothing more to save them. The last block
     * is found without saving: a deletion cuts it off without writing to it, and a change
     * that saves nothing leaves the rollback file alone. When whole, a block that does not end
     * where the next one begins is damage (checkFollowed; the place may come from the index
     * while another handle has changed the file).
     */
    RecordBlock findSaving(int id, int at, boolean whole)
            throws IOException, RecordStoreException {
        if (at == lastBlock) {
            return followed(find(id), whole);
        }
        if (changed == null) {
            changed = new RecordBlock(file);
        }
        RecordBlock block = changed;
        int count = whole ? PEEK : RecordBlock.HEADER_SIZE;
        if (oneRead == null) {
            oneRead = new byte[RecordBlock.sizeFor(ONE_READ)];
        }
        // Nothing waits to be written at a change's start: the file can be read directly.
        int read = readBlock(file.file, at, count, block);
        if (read < 0) {
            throw new IOException(file.path);
        }
        if (read == 0 || block.id != id) {
            return followed(find(id), whole);
        }
        if (whole) {
            if (block.size > RecordBlock.sizeFor(ONE_READ)) {
                // Too long for one read: the writes save what they replace themselves.
                checkFollowed(block);
                return block;
            }
            // The next block's header comes with the same read when there is room for it.
            int reach = block.size + RecordBlock.HEADER_SIZE;
            if (reach > oneRead.length) {
                reach = block.size;
            }
            if (reach > count) {
                peek(at, reach);
                count = reach;
            }
            if (at + block.size < dataEnd && block.size + RecordBlock.HEADER_SIZE <= count) {
                if (RecordFile.readInt(oneRead, block.size + 4) != at) {
                    throw new IOException("damaged");
                }
            } else {
                checkFollowed(block);
            }
            count = block.size;
        }
        file.saveRead(at, oneRead, 0, count);
        // Nothing reads into oneRead before the change writes the block.
        block.hold(oneRead);
        return block;
    }

    /**
     * A block for record id with n data bytes (from data[from...], or left as they are when data
     * is null): the first free block that fits, else a new one at the end.
     */
    RecordBlock allocate(int id, int n, byte[] data, int from)
            throws IOException, RecordStoreException {
        int need = RecordBlock.sizeFor(n);
        RecordBlock block = new RecordBlock(file);
        int steps = 0;
        for (int at = freeHead; at != 0; at = block.length) {
            block.load(at, dataEnd);
            if (block.id != -1 || ++steps > dataEnd / RecordBlock.HEADER_SIZE) {
                throw new RecordStoreException();
            }
            if (block.size >= need) {
                checkFollowed(block);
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
                ranges.include(block.offset, id);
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
        ranges.append(block.offset, need, id);
        return block;
    }

    /** block, checked by checkFollowed when whole (a change writes over all of it). */
    private RecordBlock followed(RecordBlock block, boolean whole) throws IOException {
        if (whole) {
            checkFollowed(block);
        }
        return block;
    }

    /**
     * Damage (IOException) unless the block ends where the next one begins (that one names it
     * as its previous block) or is the last: a block met through the free list rather than a
     * walk, whose size must not reach over its neighbour before it is written to.
     */
    private void checkFollowed(RecordBlock block) throws IOException {
        int next = block.offset + block.size;
        if (next == dataEnd) {
            if (block.offset != lastBlock) {
                throw new IOException("damaged");
            }
            return;
        }
        // The blocks checked are never the read header object: find, allocate and the
        // change's block make their own.
        if (peeked == null) {
            peeked = new RecordBlock(file);
        }
        peeked.load(next, dataEnd);
        if (peeked.prev != block.offset) {
            throw new IOException("damaged");
        }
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
            previous.load(at, dataEnd);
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
    void split(RecordBlock block, int need) throws IOException {
        int oldSize = block.size;
        block.size = need;
        if (block.offset == lastBlock) {
            dataEnd = block.offset + need;
            ranges.cut(dataEnd);
            return;
        }
        ranges.split(block.offset);
        RecordBlock rest = new RecordBlock(file);
        rest.offset = block.offset + need;
        rest.id = -1;
        rest.prev = block.offset;
        rest.size = oldSize - need;
        free(rest);
        RecordBlock next = new RecordBlock(file);
        next.load(block.offset + oldSize, dataEnd);
        next.prev = rest.offset;
        next.write();
    }

    /** Frees a block: the last one is cut off, any other joins the free list. */
    void free(RecordBlock block) throws IOException {
        free(block, false);
    }

    /**
     * free; last: the block's header is the change's last write before its store header
     * (RecordFile.writeLast).
     */
    void free(RecordBlock block, boolean last) throws IOException {
        if (block.offset == lastBlock) {
            lastBlock = block.prev;
            dataEnd = block.offset;
            ranges.cut(dataEnd);
            return;
        }
        block.id = -1;
        block.length = freeHead;
        freeHead = block.offset;
        if (last) {
            block.writeLast();
        } else {
            block.write();
        }
    }

    /** Moves every record block down over the free blocks before it, keeping their order. */
    private void compact() throws RecordStoreException {
        apply(new Change() {
            int run() throws IOException {
                // The blocks move: where they were is of no more use.
                index.clear();
                ranges.drop();
                Compaction packed = Compaction.pack(file, dataStart, dataEnd, lastBlock);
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
        Change() {
        }

        /** Set by work that found nothing to do: the change ends without a new store header. */
        boolean untouched;

        /** Set by work that has ended the change itself, its store header written. */
        boolean ended;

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
            if (work.ended) {
                work.ended = false;
            } else if (work.untouched) {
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
        // Tested here: every change passes, and the call was a replacement's second.
        if (damaged) {
            checkUsable();
        }
        // What was read ahead may be overwritten now.
        ahead.drop();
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
        // The data start is always DATA_START (readStoreHeader refuses any other).
        NativeFile partner = file.endingPartner(STORE_HEADER_SIZE);
        if (partner != null) {
            if (file.lastWaits()) {
                file.endedAfter(headerBuffer, commitAfter(file.file, partner, file));
            } else {
                file.endedInOneCall(headerBuffer, partner, commitHeader(file.file, partner));
            }
            return;
        }
        lastModified = stampHeader(headerBuffer, numRecords, mode, version, nextId, lastBlock,
                freeHead, dataEnd);
        file.commitEnding(headerBuffer);
    }

    /**
     * stampHeader with this engine's fields, lastModified set to the time, then the header's
     * write at data offset 0 of store and, once that is whole, the clearing of the rollback
     * file partner's magic (none when partner is store itself), in one native call: the
     * writes made whole, 0 to 2 (2 when there was nothing to clear). The caller has made sure
     * both writes lie inside the files (RecordFile.endingPartner).
     */
    private native int commitHeader(NativeFile store, NativeFile partner);

    /**
     * commitHeader after the rollback file's entries waiting and the store's write waiting
     * with them (RecordFile.writeLast), each once the one before is whole; the native reads
     * them where file and its journal keep them. The writes made whole, 0 to 4.
     */
    private native int commitAfter(NativeFile store, NativeFile partner, RecordFile file);

    /**
     * Packs the store header into header[0..39] with the system time as the time of the last
     * change, and answers that time: one native call where the ten words cost four checked
     * byte stores each and the clock a call of its own.
     */
    private static native long stampHeader(byte[] header, int numRecords, int mode, int version,
            int nextId, int lastBlock, int freeHead, int dataEnd);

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
        index.clear();
        ranges.drop();
        ahead.drop();
        try {
            file.rollBack();
            damaged = false;
        } catch (IOException e) {
            damaged = true;
        }
    }

    /**
     * Refuses, before anything is written, a record of numBytes that the store could not
     * take: one more record past MAX_RECORDS (adding), or a block past the largest data
     * offset the file's words can hold.
     */
    private void checkRoom(int numBytes, boolean adding) throws RecordStoreFullException {
        // dataEnd + numBytes + 32 > Integer.MAX_VALUE, without long arithmetic (0 <= dataEnd).
        if ((adding && numRecords >= MAX_RECORDS)
                || numBytes > Integer.MAX_VALUE - 2 * RecordBlock.HEADER_SIZE - dataEnd) {
            throw new RecordStoreFullException();
        }
    }

    private void checkUsable() throws RecordStoreException {
        if (damaged) {
            ahead.drop();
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
        index = null;
    }
}
