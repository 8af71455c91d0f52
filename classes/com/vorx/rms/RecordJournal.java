package com.vorx.rms;

import com.vorx.io.FileCodes;
import com.vorx.io.NativeFile;
import java.io.IOException;

/**
 * The rollback file of one store file: what a change of the record area overwrote, so that
 * the change can be undone. It is made with the store and removed with it.
 *
 * Layout (big-endian): a 16-byte head {magic "RMSJ" while a change is open and 0 once it has
 * ended, the change's number, the record area's length before the change, the three words
 * xored with CHECK}, then one entry per saved range {data offset, byte count, change number,
 * checksum of the four words and the bytes} followed by the bytes. An entry counts only when
 * it is whole, its checksum holds and it carries the head's change number, so the end of an
 * entry cut short by a crash, or entries left from an earlier change, are never applied. The
 * numbers count on from the head's across openings of the store: every change writes its
 * entries from the start of the file, and behind the last of them lie those of earlier ones.
 *
 * Every saved range is written to this file before the store file is touched, and the magic
 * is cleared only after the store header of the change is written: a process that dies at
 * any point leaves either the old store or an open change with everything needed to undo it.
 *
 * The file stays as long as the store and keeps bytes written (not a hole) for the changes
 * to come: at least RESERVE, and what the largest record written so far needs. So on a full
 * volume a change that frees room (a deletion, a record made shorter) still has its rollback
 * file's space, and a MIDlet can always make room.
 */
final class RecordJournal {
    /** The head's magic and check word; sealFirst (journal_natives.cpp) writes the same. */
    private static final int MAGIC = 0x524D534A;
    private static final int CHECK = 0x5A17C0DE;
    private static final int HEAD_SIZE = 16;
    private static final int ENTRY_HEAD_SIZE = 16;
    /** The least space the file keeps: a deletion needs a few block headers and the store's. */
    static final int RESERVE = 2048;
    /**
     * What a change of a record of n bytes saves besides its data: the head, the block headers
     * it rewrites (its own, a split-off rest, the next one, a free-list link) and the store
     * header, each in an entry of its own.
     */
    static final int CHANGE_OVERHEAD = 512;

    private final String path;
    private NativeFile file;
    /** Whether a change is running (begin .. commit or rollBack). */
    private boolean changing;
    /** Whether the running change has saved something (its head is made). */
    private boolean saved;
    /** Whether the head of the running change is written: there is something to undo. */
    private boolean open;
    /**
     * The bytes of entries saved and not written yet, in entryBytes from 0, which go at
     * pendingAt in the file: they go out with the store's next write in one call of the file
     * layer (flushWith), the write that overwrites what they save. The change's first such
     * bytes are its head and first entries, at 0.
     */
    private int pending;
    private int pendingAt;
    private int number;
    /**
     * 1 while the change's first write waits unsealed (its head and entries' words and sums
     * not filled in): sealFirst's arguments for it in unsealedAt.. (commitAfter's native reads
     * them there).
     */
    private int unsealed;
    private int unsealedAt;
    private int unsealedOffset;
    private int unsealedCount;
    private int unsealedEnding;
    private int committedEnd;
    private int startLength;
    /** The bytes from data offset 0 that the running change ends by writing. */
    private int endingCount;
    /** The bytes from data offset 0 that the change's first save saved with its head. */
    private int endingSaved;
    private int end;
    /**
     * What the running change has saved: disjoint ranges [savedFrom[i], savedTo[i]) in
     * ascending order, touching ranges joined, so that a compaction's thousands of adjacent
     * saves stay one range and a look-up is a binary search.
     */
    private int[] savedFrom = new int[16];
    private int[] savedTo = new int[16];
    private int savedCount;
    /**
     * The entries waiting to be written (after a change's head), kept for the next ones while
     * the file is open.
     */
    private byte[] entryBytes = new byte[0];
    /** Where in the buffer entryBuffer answered the entry's head goes. */
    private int entryAt;
    private static final byte[] CLEARED = new byte[4];
    /** The file's length, all of it written; -1 until known. */
    private int reserved = -1;
    /**
     * The length the file keeps when the store closes: RESERVE, its length when the store
     * opened and what reserve asked for since (saves beyond it, a compaction's, are cut).
     */
    private int kept = RESERVE;

    RecordJournal(String path) {
        this.path = path;
    }

    boolean isOpen() {
        return changing;
    }

    /** Whether the running change has saved any bytes yet. */
    boolean hasSaved() {
        return saved;
    }

    /**
     * Whether the running change has saved bytes, written them all (none pending) and saved
     * the first count bytes with its head: its ending write of those can go with the
     * clearing (commitWith).
     */
    boolean endsWith(int count) {
        return saved && pending == 0 && count <= endingSaved;
    }

    /** Whether saved bytes wait to be written with the store's next write. */
    boolean hasPending() {
        return pending > 0;
    }

    /**
     * Starts a change of the record area below committedEnd (the file's record area
     * startLength bytes long) that ends by writing its first endingCount bytes (the store
     * header): the first save of the change saves those too, in the same write as the head.
     */
    void begin(int committedEnd, int startLength, int endingCount) {
        unsealed = 0;
        changing = true;
        saved = false;
        open = false;
        pending = 0;
        endingSaved = 0;
        this.committedEnd = committedEnd;
        this.startLength = startLength;
        this.endingCount = endingCount < committedEnd ? endingCount : committedEnd;
        savedCount = 0;
    }

    /** Saves the bytes of [dataOffset, dataOffset + count) below the committed end. */
    void save(RecordFile store, int dataOffset, int count) throws IOException {
        int n = savedCount;
        if (n > 0 && savedFrom[n - 1] <= dataOffset && dataOffset + count <= savedTo[n - 1]) {
            // Inside the range saved last: a change mostly writes over what it has just saved.
            return;
        }
        int length = unsaved(dataOffset, count);
        if (length == 0) {
            return;
        }
        byte[] entry = entryBuffer(dataOffset, length);
        readInto(store, dataOffset, entry, entryAt + ENTRY_HEAD_SIZE, length);
        append(store, dataOffset, length);
    }

    /** Reads count bytes of the store at dataOffset; what lies past its end reads as zeros. */
    private static void readInto(RecordFile store, int dataOffset, byte[] bytes, int at,
            int count) throws IOException {
        for (int k = at + store.read(dataOffset, bytes, at, count); k < at + count; k++) {
            bytes[k] = 0;
        }
    }

    /**
     * Saves [dataOffset, dataOffset + count) below the committed end from bytes[from..], which
     * the caller has just read from the store there: the same as save, without reading the
     * store again.
     */
    void saveRead(RecordFile store, int dataOffset, byte[] bytes, int from, int count)
            throws IOException {
        int length;
        if (savedCount == 0) {
            // The change's first save (a replacement's or deletion's block): nothing to look up.
            int stop = dataOffset + count < committedEnd ? dataOffset + count : committedEnd;
            length = stop - dataOffset;
        } else {
            length = unsaved(dataOffset, count);
        }
        if (length <= 0) {
            return;
        }
        System.arraycopy(bytes, from, entryBuffer(dataOffset, length), entryAt + ENTRY_HEAD_SIZE,
                length);
        append(store, dataOffset, length);
    }

    /**
     * How many bytes from dataOffset a save of count bytes keeps: those below the committed
     * end, none when this change saved all of them already.
     */
    private int unsaved(int dataOffset, int count) {
        int stop = dataOffset + count;
        if (stop > committedEnd) {
            stop = committedEnd;
        }
        return dataOffset >= stop || covered(dataOffset, stop) ? 0 : stop - dataOffset;
    }

    /**
     * The buffer the entry of length bytes saved from dataOffset is written from, its head at
     * entryAt: behind the entries waiting (pending), or for the change's first write in its
     * place after the head (and the ending's entry). The saved bytes go straight where they
     * are written from.
     */
    private byte[] entryBuffer(int dataOffset, int length) {
        if (saved) {
            int need = pending + ENTRY_HEAD_SIZE + length;
            if (entryBytes.length < need) {
                // Kept while the file is open: exactly as long as one entry needs, a half more
                // when it joins others (a packing's windows saved between two writes).
                byte[] grown = new byte[pending == 0 ? need : need + (need >> 1)];
                System.arraycopy(entryBytes, 0, grown, 0, pending);
                entryBytes = grown;
            }
            entryAt = pending;
            return entryBytes;
        }
        int ending = dataOffset >= endingCount ? endingCount : 0;
        entryAt = HEAD_SIZE + (ending > 0 ? ENTRY_HEAD_SIZE + ending : 0);
        if (entryBytes.length < entryAt + ENTRY_HEAD_SIZE + length) {
            entryBytes = new byte[entryAt + ENTRY_HEAD_SIZE + length];
        }
        return entryBytes;
    }

    /**
     * Writes the entry of the length bytes in the buffer, saved from dataOffset. The first
     * entry of a change goes out in one write with the head and, unless it overlaps them, the
     * bytes the change ends by writing: one write of the kernel, which the process dying
     * cannot cut in two, where there were three, and the ending write later finds its bytes
     * saved. Every entry waits for the store's next write (flushWith), and entries saved
     * meanwhile join it in one write.
     */
    private void append(RecordFile store, int dataOffset, int length) throws IOException {
        if (saved) {
            seal(entryBytes, entryAt, dataOffset, length, number);
            if (pending == 0) {
                pendingAt = end;
            }
            pending = entryAt + ENTRY_HEAD_SIZE + length;
            remember(dataOffset, dataOffset + length);
            return;
        }
        if (file == null) {
            openFile();
        }
        number++;
        byte[] first = entryBytes;
        int at = entryAt;
        int ending = at > HEAD_SIZE ? endingCount : 0;
        if (ending > 0) {
            store.readEnding(first, HEAD_SIZE + ENTRY_HEAD_SIZE, ending);
        }
        // Sealed when it is written (flushWith, or commitAfter's native): a deletion's seal
        // was a native call of its own.
        unsealedAt = at;
        unsealedOffset = dataOffset;
        unsealedCount = length;
        unsealedEnding = ending;
        unsealed = 1;
        pending = at + ENTRY_HEAD_SIZE + length;
        pendingAt = 0;
        saved = true;
        if (ending > 0) {
            endingSaved = ending;
        }
        if (savedCount == 0) {
            // The change's first ranges, set in place: the ending's bytes lie below the first
            // range's (entryBuffer saves them only then), joined when the two touch.
            int n = 0;
            if (ending > 0) {
                savedFrom[0] = 0;
                savedTo[0] = ending;
                n = 1;
            }
            if (n == 1 && dataOffset == ending) {
                savedTo[0] = dataOffset + length;
            } else {
                savedFrom[n] = dataOffset;
                savedTo[n] = dataOffset + length;
                n++;
            }
            savedCount = n;
            return;
        }
        if (ending > 0) {
            remember(0, ending);
        }
        remember(dataOffset, dataOffset + length);
    }

    /**
     * Fills in the head of the entry at bytes[at..] for count bytes saved from dataOffset in
     * change number: its three words and their sum with the bytes.
     */
    private static native void seal(byte[] bytes, int at, int dataOffset, int count, int number);

    /**
     * Fills in the change's first write in bytes: the file's head {MAGIC, number, startLength,
     * check word}, the entry of the ending bytes at HEAD_SIZE when ending is above 0 (its
     * bytes already in place), and the entry at bytes[at..] of count bytes saved from
     * dataOffset. One call where the head's words and each entry's seal were one each.
     */
    private static native void sealFirst(byte[] bytes, int at, int dataOffset, int count,
            int number, int startLength, int ending);

    /**
     * The length of a change's first write that saves one block header with its ending of
     * ending bytes: the head, the ending's entry and the block header's.
     */
    private static int firstAlone(int ending) {
        return HEAD_SIZE + ENTRY_HEAD_SIZE + ending + ENTRY_HEAD_SIZE + RecordBlock.HEADER_SIZE;
    }

    /**
     * Whether the running change's first save can be the block header at dataOffset, made
     * and written outside this class in one call with the store's writes
     * (RecordStoreImpl.deleteInside): nothing saved yet, the file open, the header below the
     * committed end and behind the ending of count bytes, which the change saves with its
     * head, and the first write inside the file.
     */
    boolean savesAlone(int dataOffset, int count) {
        return changing && !saved && file != null && endingCount == count
                && dataOffset >= count
                && dataOffset + RecordBlock.HEADER_SIZE <= committedEnd
                && firstAlone(count) <= reserved;
    }

    /**
     * The first write savesAlone allowed has been made (or tried) elsewhere: the change
     * stands as append leaves it with that write waiting (pending), for endedAfter to take
     * up. Its saved ranges are not kept: the change ends or is rolled back next.
     */
    void savedAlone() {
        number++;
        unsealed = 0;
        pending = firstAlone(endingCount);
        pendingAt = 0;
        saved = true;
        endingSaved = endingCount;
    }

    /**
     * The store's write of count bytes from bytes[from...] at file position position, after
     * the saved entries waiting, which it overwrites: both in one call of the file layer.
     * Answers the writes made whole: 0 (the rollback file's failed), 1 (the store's failed)
     * or 2.
     */
    int flushWith(NativeFile store, int position, byte[] bytes, int from, int count) {
        if (unsealed != 0) {
            unsealed = 0;
            sealFirst(entryBytes, unsealedAt, unsealedOffset, unsealedCount, number, startLength,
                    unsealedEnding);
        }
        int written = pending;
        pending = 0;
        int done = file.writeBothAt(pendingAt, entryBytes, 0, written, store, position, bytes,
                from, count);
        if (done == 0) {
            // Without its head written the change has nothing to undo.
            saved = open;
            return 0;
        }
        open = true;
        end = pendingAt + written;
        if (end > reserved) {
            reserved = end;
        }
        return done;
    }

    /**
     * Ends the running change, whose saved bytes are all written (none pending), with the
     * store's write of count bytes from bytes[0...] at file position position (its store
     * header, whose bytes are saved): that write and the clearing of the head in one call of
     * the file layer. IOException when either fails; the change is then still open, to be
     * rolled back.
     */
    void commitWith(NativeFile store, int position, byte[] bytes, int count) throws IOException {
        if (store.writeBothAt(position, bytes, 0, count, file, 0, CLEARED, 0, 4) < 2) {
            throw new IOException(path);
        }
        saved = false;
        open = false;
        changing = false;
    }

    /**
     * What the running change's ending write of count bytes at offset 0 of store goes with in
     * one call of the file layer (RecordFile.endingPartner): this file, cleared with it, as
     * commitWith does; store itself when the change saved nothing (so commit writes nothing);
     * null when neither holds.
     */
    NativeFile endingPartner(int count, NativeFile store) {
        if (endsWith(count)) {
            return reserved >= CLEARED.length ? file : null;
        }
        return changing && !saved ? store : null;
    }

    /**
     * endingPartner when a store write waits with the saved entries (RecordFile.writeLast):
     * this file when the running change saved the first count bytes with its head and the
     * entries waiting lie inside the file, so that the one call writes them, the store's
     * write, its ending and this file's clearing; else null.
     */
    NativeFile endingPartnerAfter(int count) {
        return saved && pending > 0 && count <= endingSaved && pendingAt + pending <= reserved
                ? file : null;
    }

    /**
     * The call endingPartnerAfter allowed has written done of its four writes whole (the
     * entries waiting, the store's, its ending, the clearing): each as flushWith and
     * commitWith would have left the change; IOException unless all four were.
     */
    void endedAfter(int done) throws IOException {
        int written = pending;
        pending = 0;
        unsealed = 0;
        if (done == 0) {
            // Without its head written the change has nothing to undo.
            saved = open;
            throw new IOException(path);
        }
        open = true;
        end = pendingAt + written;
        if (end > reserved) {
            reserved = end;
        }
        // As endedInOneCall(done - 2), written out: this is every deletion's ending.
        if (done < 4) {
            throw new IOException(path);
        }
        saved = false;
        open = false;
        changing = false;
    }

    /**
     * The call RecordFile.endingPartner allowed has written done of its writes whole (2: all):
     * the change has ended as commitWith or commit end it; else IOException, the change still
     * open.
     */
    void endedInOneCall(int done) throws IOException {
        if (done < 2) {
            throw new IOException(path);
        }
        pending = 0;
        saved = false;
        open = false;
        changing = false;
    }

    /**
     * Makes the file hold at least bytes, written with zeros where it was shorter, between
     * changes. IOException when the volume has no room for them; what was written stays.
     */
    void reserve(int bytes) throws IOException {
        if (bytes <= reserved && bytes <= kept) {
            // Open (reserved is -1 while closed) and long enough: every replacement asks.
            return;
        }
        openFile();
        if (bytes > kept) {
            kept = bytes;
        }
        if (bytes <= reserved) {
            return;
        }
        byte[] zeros = new byte[bytes - reserved < 4096 ? bytes - reserved : 4096];
        file.seekWrite(reserved);
        while (reserved < bytes) {
            int n = bytes - reserved < zeros.length ? bytes - reserved : zeros.length;
            file.write(zeros, 0, n);
            reserved += n;
        }
    }

    /** Ends the running change: it is kept. */
    void commit() throws IOException {
        unsealed = 0;
        // Entries still waiting saved bytes that were never overwritten.
        pending = 0;
        saved = false;
        if (open) {
            file.writeAt(0, CLEARED, 0, 4);
            open = false;
        }
        changing = false;
    }

    /** Undoes the running change. */
    void rollBack(RecordFile store) throws IOException {
        unsealed = 0;
        // Entries still waiting saved bytes that were never overwritten.
        pending = 0;
        saved = false;
        if (open) {
            undo(store, number, startLength);
            open = false;
        } else {
            store.restoreLength(startLength);
        }
        changing = false;
    }

    /** Undoes a change that was open when the process ended, if any. */
    void recover(RecordFile store) throws IOException {
        if (NativeFile.typeOf(path) == FileCodes.TYPE_MISSING) {
            return;
        }
        openFile();
        byte[] head = new byte[HEAD_SIZE];
        if (RecordFile.readFully(file, 0, head, 0, HEAD_SIZE) == HEAD_SIZE
                && RecordFile.readInt(head, 0) == MAGIC
                && (RecordFile.readInt(head, 4) ^ RecordFile.readInt(head, 8) ^ CHECK)
                        == RecordFile.readInt(head, 12)) {
            number = RecordFile.readInt(head, 4);
            // Until the undo is complete the file must survive a close.
            open = true;
            undo(store, number, RecordFile.readInt(head, 8));
            open = false;
        }
    }

    /**
     * Closes the file; it stays with its space (and a change that could not be undone yet,
     * which the next open of the store undoes).
     */
    void close() throws IOException {
        unsealed = 0;
        NativeFile held = file;
        file = null;
        changing = false;
        saved = false;
        pending = 0;
        reserved = -1;
        entryBytes = new byte[0];
        if (held != null) {
            try {
                if (!open && held.getLength() > kept) {
                    held.truncate(kept);
                }
            } finally {
                held.close();
            }
        }
    }

    /** Removes the file, with the store. */
    void delete() throws IOException {
        unsealed = 0;
        NativeFile open = file;
        file = null;
        this.open = false;
        saved = false;
        pending = 0;
        changing = false;
        reserved = -1;
        if (open != null) {
            open.close();
        }
        if (NativeFile.typeOf(path) != FileCodes.TYPE_MISSING) {
            NativeFile.delete(path);
        }
    }

    /**
     * Opens the file and takes the number of the last change it holds, so that the next one
     * gets a number no entry in the file carries: the undo of a change that dies after its
     * first entries reads on to the first entry not its own, and an entry of an earlier
     * change lying right behind them must not pass for one (an old store header, old record
     * bytes written back).
     */
    private void openFile() throws IOException {
        if (file == null) {
            file = NativeFile.open(path, NativeFile.READ | NativeFile.WRITE);
            // What it holds guards against the process dying, which the kernel's copy
            // survives; waiting for the device at every cut and close bought nothing and
            // wrote a packing's whole copy out just before cutting it off.
            file.leaveUnsynced();
            reserved = (int) file.getLength();
            if (reserved > kept) {
                kept = reserved;
            }
            byte[] head = new byte[HEAD_SIZE];
            if (RecordFile.readFully(file, 0, head, 0, HEAD_SIZE) == HEAD_SIZE
                    && (RecordFile.readInt(head, 4) ^ RecordFile.readInt(head, 8) ^ CHECK)
                            == RecordFile.readInt(head, 12)) {
                number = RecordFile.readInt(head, 4);
            }
        }
    }

    /** Writes back every whole entry of change number, the last saved first. */
    private void undo(RecordFile store, int number, int length) throws IOException {
        int[] positions = new int[16];
        int count = 0;
        byte[] entryHead = new byte[ENTRY_HEAD_SIZE];
        int position = HEAD_SIZE;
        int fileLength = (int) file.getLength();
        while (position + ENTRY_HEAD_SIZE <= fileLength
                && RecordFile.readFully(file, position, entryHead, 0, ENTRY_HEAD_SIZE)
                        == ENTRY_HEAD_SIZE) {
            int size = RecordFile.readInt(entryHead, 4);
            if (RecordFile.readInt(entryHead, 8) != number || size < 0
                    || size > fileLength - position - ENTRY_HEAD_SIZE) {
                break;
            }
            byte[] entry = new byte[ENTRY_HEAD_SIZE + size];
            RecordFile.readFully(file, position, entry, 0, entry.length);
            if (checksum(entry, 0, size) != RecordFile.readInt(entry, 12)) {
                break;
            }
            if (count == positions.length) {
                int[] grown = new int[2 * count];
                System.arraycopy(positions, 0, grown, 0, count);
                positions = grown;
            }
            positions[count++] = position;
            position += entry.length;
        }
        for (int i = count - 1; i >= 0; i--) {
            RecordFile.readFully(file, positions[i], entryHead, 0, ENTRY_HEAD_SIZE);
            int size = RecordFile.readInt(entryHead, 4);
            byte[] bytes = new byte[size];
            RecordFile.readFully(file, positions[i] + ENTRY_HEAD_SIZE, bytes, 0, size);
            store.restore(RecordFile.readInt(entryHead, 0), bytes, size);
        }
        store.restoreLength(length);
        byte[] cleared = new byte[4];
        file.seekWrite(0);
        file.write(cleared, 0, 4);
    }

    /** Whether every byte of [from, to) was saved earlier in this change. */
    private boolean covered(int from, int to) {
        int n = savedCount;
        if (n == 0) {
            return false;
        }
        // The range saved last first: a change mostly writes over what it has just saved.
        int k = savedFrom[n - 1] <= from ? n - 1 : lastStartingAtOrBefore(from);
        return k >= 0 && to <= savedTo[k];
    }

    /** Adds [from, to) to the saved ranges, joining those it overlaps or touches. */
    private void remember(int from, int to) {
        int n = savedCount;
        if (n == 0 || from > savedTo[n - 1]) {
            // Past every range, not touching the last (most saves): appended, nothing found.
            if (n == savedFrom.length) {
                savedFrom = grown(savedFrom, n);
                savedTo = grown(savedTo, n);
            }
            savedFrom[n] = from;
            savedTo[n] = to;
            savedCount = n + 1;
            return;
        }
        int first = lastStartingAtOrBefore(from);
        if (first < 0 || savedTo[first] < from) {
            first++;
        }
        int last = first;
        while (last < savedCount && savedFrom[last] <= to) {
            if (savedFrom[last] < from) {
                from = savedFrom[last];
            }
            if (savedTo[last] > to) {
                to = savedTo[last];
            }
            last++;
        }
        int removed = last - first;
        if (removed == 0) {
            if (savedCount == savedFrom.length) {
                savedFrom = grown(savedFrom, savedCount);
                savedTo = grown(savedTo, savedCount);
            }
            System.arraycopy(savedFrom, first, savedFrom, first + 1, savedCount - first);
            System.arraycopy(savedTo, first, savedTo, first + 1, savedCount - first);
            savedCount++;
        } else if (removed > 1) {
            System.arraycopy(savedFrom, last, savedFrom, first + 1, savedCount - last);
            System.arraycopy(savedTo, last, savedTo, first + 1, savedCount - last);
            savedCount -= removed - 1;
        }
        savedFrom[first] = from;
        savedTo[first] = to;
    }

    /** The index of the last saved range that starts at or before offset; -1 when none does. */
    private int lastStartingAtOrBefore(int offset) {
        int low = 0;
        int high = savedCount - 1;
        while (low <= high) {
            int middle = (low + high) >>> 1;
            if (savedFrom[middle] <= offset) {
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        return high;
    }

    private static int[] grown(int[] values, int count) {
        int[] bigger = new int[2 * count];
        System.arraycopy(values, 0, bigger, 0, count);
        return bigger;
    }

    /**
     * FNV-1a over the first three words of the entry at bytes[at..] and its count bytes after
     * its head (of ENTRY_HEAD_SIZE bytes).
     */
    private static native int checksum(byte[] bytes, int at, int count);
}
