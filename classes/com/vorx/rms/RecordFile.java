package com.vorx.rms;

import com.vorx.ams.CommandOutput;
import com.vorx.io.FileCodes;
import com.vorx.io.NativeFile;
import java.io.IOException;
import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Vector;
import javax.microedition.rms.RecordStoreFullException;

/**
 * The file of one record store: prefix + "_d" + number + ".db". It starts with a 72-byte
 * header (the magic "RMS0", the reservation length word and the store name in up to 32
 * big-endian UTF-16 units); everything after it is the record area, addressed by data
 * offsets (file offset - 72), which the engine owns.
 *
 * Changes of the record area are bracketed by beginChange and endChange. Bytes the change
 * overwrites below the record area's committed end are saved in the store's rollback file
 * first (RecordJournal), so a change that fails half-way, or a process that dies in the
 * middle of one, leaves the store as it was before the change began: rollBack undoes it at
 * once, and the next open undoes it after a crash.
 */
public final class RecordFile {
    public static final int HEADER_SIZE = 72;
    private static final int MAGIC = 0x524D5330;
    private static final int NAME_UNITS = 32;
    /** Free bytes the volume must have before a new store file is made. */
    private static final int MIN_FREE_FOR_NEW_FILE = 256;

    /** prefix + "_d" + store name -> {path, store name}. */
    private static final Hashtable names = new Hashtable(4);

    /** The store name; "" for a file that holds no store. */
    public String name;
    public String path;
    public NativeFile file;
    /** After open: whether a store of that name exists (or was made). */
    public boolean found;
    /** After open: whether it made the store's file (or took over an unused one). */
    public boolean created;
    public String prefix;
    public int lengthWord;
    /**
     * The bytes of the last ending write (writeEnding at data offset 0), while endingKnown:
     * nothing has written over them since. The caller's buffer itself, which it leaves as it
     * was written until its next ending write.
     */
    private byte[] ending = new byte[0];
    /** The buffer scratch hands out. */
    private byte[] scratch = new byte[0];
    private static final int SCRATCH_KEPT = 4096 + 32;
    private boolean endingKnown;
    /** The write that waits for the ending (writeLast): lastCount 0 when none does. */
    private byte[] lastBytes;
    private int lastPosition;
    private int lastFrom;
    private int lastCount;

    private RecordJournal journal;
    /** Whether the write that failed last would have made a file longer. */
    private boolean failedGrowing;

    // Finding and making store files.

    /**
     * Finds the file of store name under prefix, or makes one when create is true. True when
     * an existing store was found; false when it was made (found is then true) or when there
     * is none (found false). The file stays open.
     */
    public boolean open(String prefix, String name, boolean create)
            throws IOException, RecordStoreFullException {
        this.prefix = prefix;
        found = true;
        created = false;
        String[] cached = (String[]) names.get(prefix + "_d" + name);
        if (cached != null) {
            path = cached[0];
            if (name.equals(readHeaderQuietly())) {
                recover();
                return true;
            }
            close();
        }
        Vector files = list(prefix + "_d");
        String reusable = null;
        for (int i = files.size() - 1; i >= 0; i--) {
            String candidate = (String) files.elementAt(i);
            if (isCachedPath(candidate)) {
                continue;
            }
            path = candidate;
            String held = readHeaderQuietly();
            if (name.equals(held)) {
                recover();
                return true;
            }
            if (held == null && file != null) {
                reusable = candidate;
            }
            close();
        }
        found = false;
        if (!create) {
            return false;
        }
        if (reusable != null) {
            path = reusable;
            // The area may still hold a deleted store: clear its store header first, so that
            // a crash before the engine writes a new one cannot bring old records back.
            file = NativeFile.open(path, NativeFile.READ | NativeFile.WRITE);
            write(0, new byte[RecordStoreImpl.STORE_HEADER_SIZE]);
        } else {
            if (freeSpace() < MIN_FREE_FOR_NEW_FILE + RecordJournal.RESERVE) {
                throw new RecordStoreFullException();
            }
            int number = files.size();
            while (NativeFile.typeOf(prefix + "_d" + number + ".db") != FileCodes.TYPE_MISSING) {
                number++;
            }
            path = prefix + "_d" + number + ".db";
            // A rollback file at this number is left from a store whose removal did not end:
            // taken over, it would undo that store's last change on this one.
            deleteQuietly(journalPath());
        }
        this.name = null;
        try {
            writeHeader(name, 0);
        } catch (IOException e) {
            if (freeSpace() < MIN_FREE_FOR_NEW_FILE + RecordJournal.RESERVE) {
                throw new RecordStoreFullException();
            }
            throw e;
        }
        journal = new RecordJournal(journalPath());
        try {
            journal.reserve(RecordJournal.RESERVE);
        } catch (IOException e) {
            journal.delete();
            journal = null;
            closeQuietly();
            deleteQuietly(path);
            throw new RecordStoreFullException();
        }
        names.put(prefix + "_d" + name, new String[] {path, name});
        found = true;
        created = true;
        return false;
    }

    /**
     * Reads the header: the store name, or null for a file that holds no store. The file stays
     * open. IOException "bad signature" when the magic is wrong.
     */
    public String readHeader() throws IOException {
        if (file == null) {
            file = NativeFile.open(path, NativeFile.READ | NativeFile.WRITE);
        }
        byte[] header = new byte[HEADER_SIZE];
        if (readFully(file, 0, header, 0, HEADER_SIZE) < HEADER_SIZE
                || readInt(header, 0) != MAGIC) {
            throw new IOException("bad signature");
        }
        lengthWord = readInt(header, 4);
        name = nameOf(header);
        if (name.length() == 0) {
            return null;
        }
        names.put(prefix + "_d" + name, new String[] {path, name});
        return name;
    }

    /**
     * The name read from the header; null for a file without a store and for one that is
     * not a store file at all, which is reported and passed over (one damaged or foreign file
     * must not make every store of the suite unreachable).
     */
    private String readHeaderQuietly() {
        try {
            return readHeader();
        } catch (IOException e) {
            CommandOutput.console("record store file skipped: " + CommandOutput.oneLine(path)
                    + ": " + CommandOutput.oneLine(String.valueOf(e.getMessage())));
            closeQuietly();
            return null;
        }
    }

    /**
     * Writes the header with newName (null keeps the name in the file) and the length word
     * newLength; a length word above 0 extends the file to it. A file this call made is
     * removed again when the write fails.
     */
    public void writeHeader(String newName, int newLength) throws IOException {
        boolean existed = NativeFile.typeOf(path) != FileCodes.TYPE_MISSING;
        try {
            if (file == null) {
                file = NativeFile.open(path, NativeFile.READ | NativeFile.WRITE);
            }
            byte[] header = new byte[HEADER_SIZE + 2];
            boolean changed = !existed;
            if (existed) {
                if (readFully(file, 0, header, 0, HEADER_SIZE) < HEADER_SIZE
                        || readInt(header, 0) != MAGIC) {
                    throw new IOException("bad signature");
                }
                if (newName == null) {
                    newName = nameOf(header);
                }
                if (name == null) {
                    name = nameOf(header);
                }
                lengthWord = readInt(header, 4);
            } else {
                writeInt(MAGIC, header, 0);
                lengthWord = 0;
                if (newName == null) {
                    newName = "";
                }
            }
            if (newLength != lengthWord) {
                writeInt(newLength, header, 4);
                changed = true;
                if (newLength > 0) {
                    file.seekWrite(newLength);
                }
            }
            if (!newName.equals(name)) {
                int units = newName.length();
                for (int i = 0; i < units; i++) {
                    char c = newName.charAt(i);
                    header[8 + 2 * i] = (byte) (c >> 8);
                    header[9 + 2 * i] = (byte) c;
                }
                header[8 + 2 * units] = 0;
                header[9 + 2 * units] = 0;
                changed = true;
            }
            if (changed) {
                file.seekWrite(0);
                file.write(header, 0, HEADER_SIZE);
            }
            name = newName;
            lengthWord = newLength;
        } catch (IOException e) {
            closeQuietly();
            if (!existed) {
                deleteQuietly(path);
            }
            throw e;
        }
    }

    // The record area.

    /** Reads count bytes at a data offset; answers how many there were. */
    public int read(int dataOffset, byte[] buffer, int bufferOffset, int count)
            throws IOException {
        if (lastCount != 0) {
            sendLast();
        }
        return readFully(file, HEADER_SIZE + dataOffset, buffer, bufferOffset, count);
    }

    public int read(int dataOffset, byte[] buffer) throws IOException {
        return read(dataOffset, buffer, 0, buffer.length);
    }

    /** Writes count bytes at a data offset, saving what they replace inside a change. */
    public void write(int dataOffset, byte[] buffer, int bufferOffset, int count)
            throws IOException {
        if (lastCount != 0) {
            sendLast();
        }
        if (count == 0) {
            return;
        }
        if (dataOffset < ending.length) {
            endingKnown = false;
        }
        if (journal != null && journal.isOpen()) {
            try {
                journal.save(this, dataOffset, count);
            } catch (IOException e) {
                failedGrowing = true;
                throw e;
            }
        }
        int position = HEADER_SIZE + dataOffset;
        failedGrowing = position + count > file.getLength();
        if (journal != null && journal.hasPending()) {
            // The first write over saved bytes: the rollback file's waiting write goes first,
            // in the same call.
            int done = journal.flushWith(file, position, buffer, bufferOffset, count);
            if (done < 2) {
                failedGrowing |= done == 0;
                throw new IOException(path);
            }
        } else {
            file.writeAt(position, buffer, bufferOffset, count);
        }
        failedGrowing = false;
    }

    public void write(int dataOffset, byte[] buffer) throws IOException {
        write(dataOffset, buffer, 0, buffer.length);
    }

    /**
     * write for the change's last write before its ending: when saved bytes wait for it
     * (they go out with the store's next write) and it lies inside the file, it waits too,
     * and the ending's one call (endingPartner, endedAfter) makes the four writes, in the
     * order and with the effect write and commitEnding would. buffer stays as it is until
     * then; anything else done with the file before sends it on its own first.
     */
    void writeLast(int dataOffset, byte[] buffer, int bufferOffset, int count)
            throws IOException {
        if (lastCount != 0) {
            // One write waits at most: an earlier one goes first, as before any other write.
            sendLast();
        }
        if (journal == null || !journal.hasPending() || dataOffset < ending.length
                || HEADER_SIZE + dataOffset + count > file.getLength()) {
            write(dataOffset, buffer, bufferOffset, count);
            return;
        }
        try {
            journal.save(this, dataOffset, count);
        } catch (IOException e) {
            failedGrowing = true;
            throw e;
        }
        lastBytes = buffer;
        lastPosition = HEADER_SIZE + dataOffset;
        lastFrom = bufferOffset;
        lastCount = count;
    }

    /** Sends the write that waits for the ending (writeLast) on its own. */
    private void sendLast() throws IOException {
        int count = lastCount;
        lastCount = 0;
        byte[] bytes = lastBytes;
        lastBytes = null;
        write(lastPosition - HEADER_SIZE, bytes, lastFrom, count);
    }

    /**
     * Inside a change, saves count bytes that were just read at a data offset (held in
     * buffer from bufferOffset) for a write that will replace them later, so that the write
     * does not read them again.
     */
    void saveRead(int dataOffset, byte[] buffer, int bufferOffset, int count) throws IOException {
        if (lastCount != 0) {
            sendLast();
        }
        if (journal != null && journal.isOpen()) {
            try {
                journal.saveRead(this, dataOffset, buffer, bufferOffset, count);
            } catch (IOException e) {
                failedGrowing = true;
                throw e;
            }
        }
    }

    /**
     * The write that ends a change (the store header). When the change saved nothing (it
     * only wrote past the committed end, as an addition does), this one write of the kernel,
     * which the process dying cannot cut in two, is the moment the change counts: it needs no
     * saving, and the change touches the rollback file not at all. The bytes at data offset 0
     * are kept by reference for readEnding: the caller leaves buffer as it is until its next
     * ending write.
     */
    public void writeEnding(int dataOffset, byte[] buffer) throws IOException {
        if (lastCount != 0) {
            sendLast();
        }
        endingKnown = false;
        if (journal != null && journal.isOpen() && !journal.hasSaved()) {
            file.writeAt(HEADER_SIZE + dataOffset, buffer, 0, buffer.length);
        } else {
            write(dataOffset, buffer);
        }
        if (dataOffset == 0) {
            ending = buffer;
            endingKnown = true;
        }
    }

    /**
     * writeEnding(0, buffer) and endChange: when the change has saved bytes, written them all
     * and saved buffer's old bytes with its head, the store header's write and the rollback
     * file's clearing go in one call of the file layer. Old bytes still to save must reach the
     * rollback file before the store header goes over them: writeEnding sends them with it.
     */
    public void commitEnding(byte[] buffer) throws IOException {
        if (lastCount != 0) {
            sendLast();
        }
        if (journal == null || !journal.endsWith(buffer.length)) {
            writeEnding(0, buffer);
            endChange();
            return;
        }
        endingKnown = false;
        failedGrowing = HEADER_SIZE + buffer.length > file.getLength();
        journal.commitWith(file, HEADER_SIZE, buffer, buffer.length);
        failedGrowing = false;
        ending = buffer;
        endingKnown = true;
    }

    /**
     * Whether the ending write of count bytes at data offset 0 (the store header) and what
     * ends the change with it can go in one call of the file layer that writes them and
     * nothing else: the rollback file, whose magic that call clears, when commitEnding would
     * write the ending with the clearing; this file itself when the change saved nothing
     * (writeEnding's one write, and endChange then writes nothing); null otherwise, and when
     * the ending would reach past the file's end: the caller then ends with commitEnding.
     */
    NativeFile endingPartner(int count) throws IOException {
        if (lastCount != 0) {
            NativeFile partner = HEADER_SIZE + count <= file.getLength()
                    ? journal.endingPartnerAfter(count) : null;
            if (partner != null) {
                return partner;
            }
            sendLast();
        }
        if (journal == null || HEADER_SIZE + count > file.getLength()) {
            return null;
        }
        return journal.endingPartner(count, file);
    }

    /**
     * Whether a write waits to go with the ending (writeLast): endingPartner has then allowed
     * the one call that writes the saved entries waiting, it (the last... fields, which that
     * native reads), the ending and the clearing.
     */
    boolean lastWaits() {
        return lastCount != 0;
    }

    /**
     * The call endingPartner allowed with a write waiting has written done of its four
     * writes whole (4: all): the change ends as write and commitEnding end it, or
     * IOException with the change still open.
     */
    void endedAfter(byte[] buffer, int done) throws IOException {
        lastCount = 0;
        lastBytes = null;
        endingKnown = false;
        // As write: only a failure of the rollback file's write counts as needing room.
        failedGrowing = done == 0;
        journal.endedAfter(done);
        ending = buffer;
        endingKnown = true;
    }

    /**
     * Whether the change, which has saved nothing yet, can make its first save (the block
     * header at a data offset, with the ending of count bytes), its write of that header and
     * its ending in one call (RecordStoreImpl.deleteInside): nothing waits, the ending's old
     * bytes are the copy of the last ending write, and every write lies inside its file.
     */
    boolean savesAlone(int dataOffset, int count) {
        return lastCount == 0 && endingKnown && ending.length == count
                && HEADER_SIZE + dataOffset + RecordBlock.HEADER_SIZE <= file.getLength()
                && journal.savesAlone(dataOffset, count);
    }

    /**
     * The call savesAlone allowed has written done of its four writes whole (the rollback
     * file's first write, the block header, the ending from buffer, the clearing): the change
     * ends as write and commitEnding end it, or IOException with the change still open.
     */
    void endedAlone(byte[] buffer, int done) throws IOException {
        journal.savedAlone();
        endedAfter(buffer, done);
    }

    /**
     * The call endingPartner allowed has written done of its writes whole (2: all): the
     * change ends as commitEnding ends it, or IOException, the change still open.
     */
    void endedInOneCall(byte[] buffer, NativeFile partner, int done) throws IOException {
        endingKnown = false;
        if (partner != file) {
            // As commitEnding: the store header lies inside the file.
            failedGrowing = false;
        }
        journal.endedInOneCall(done);
        ending = buffer;
        endingKnown = true;
    }

    /**
     * Reads count bytes from data offset 0 into bytes[at...], zeros past the file's end: from
     * the copy of the last ending write while nothing has written there since, so that saving
     * the store header costs no read of the file.
     */
    void readEnding(byte[] bytes, int at, int count) throws IOException {
        if (endingKnown && count <= ending.length) {
            System.arraycopy(ending, 0, bytes, at, count);
            return;
        }
        for (int k = at + read(0, bytes, at, count); k < at + count; k++) {
            bytes[k] = 0;
        }
    }

    /** Cuts the file to 72 + dataLength bytes, never below the reservation. */
    public void truncate(int dataLength) throws IOException {
        if (lastCount != 0) {
            sendLast();
        }
        int newLength = HEADER_SIZE + dataLength;
        if (newLength < lengthWord) {
            newLength = lengthWord;
        }
        endingKnown = false;
        file.truncate(newLength);
    }

    /** Free bytes of the volume plus the record area this file already has. */
    public int sizeAvailable() throws IOException {
        long available = (long) NativeFile.availableSize(path) + file.getLength() - HEADER_SIZE;
        return available > Integer.MAX_VALUE ? Integer.MAX_VALUE : (int) available;
    }

    /** Whether the volume has less room left than a rollback file keeps. */
    public boolean volumeFull() {
        return freeSpace() < RecordJournal.RESERVE;
    }

    /**
     * A buffer of at least count bytes for one write of a block; the same one is handed out
     * again while the blocks written stay below SCRATCH_KEPT bytes.
     */
    byte[] scratch(int count) {
        if (scratch.length >= count) {
            return scratch;
        }
        byte[] bytes = new byte[count];
        if (count <= SCRATCH_KEPT) {
            scratch = bytes;
        }
        return bytes;
    }

    /** Whether the last failed write was one that needed more space. */
    public boolean failedGrowing() {
        return failedGrowing;
    }

    /**
     * Starts a change of the record area. committedEnd is the data end the store header on
     * file names: bytes below it are saved before they are overwritten, bytes past it are
     * unused until the change ends. endingCount: the bytes from data offset 0 that the
     * change ends by writing (writeEnding); they are saved with the change's first save.
     */
    public void beginChange(int committedEnd, int endingCount) {
        if (journal == null) {
            journal = new RecordJournal(journalPath());
        }
        journal.begin(committedEnd, (int) file.getLength() - HEADER_SIZE, endingCount);
    }

    /** Ends the change: from now on it stays, even when the process dies. */
    public void endChange() throws IOException {
        if (lastCount != 0) {
            sendLast();
        }
        journal.commit();
    }

    /**
     * Undoes the change begun last: restores every saved byte and the file's length. When
     * this fails the rollback file keeps what is needed, and a later call (or the next open)
     * completes it.
     */
    public void rollBack() throws IOException {
        lastCount = 0;
        lastBytes = null;
        journal.rollBack(this);
    }

    /**
     * Completes a change that a crash interrupted, before the store is read, and makes sure
     * the rollback file has its space where the volume still has it.
     */
    private void recover() throws IOException {
        if (journal == null) {
            journal = new RecordJournal(journalPath());
        }
        journal.recover(this);
        try {
            journal.reserve(RecordJournal.RESERVE);
        } catch (IOException e) {
            // A full volume: the store opens all the same; its changes fail until there is room.
        }
    }

    /**
     * Makes sure the rollback file has room for a change that writes a record of n bytes,
     * before the change begins: RecordStoreFullException when the volume has none. Its space
     * stays, so making that record shorter later needs no more.
     */
    public void reserveForRecord(int n) throws RecordStoreFullException {
        try {
            if (journal == null) {
                journal = new RecordJournal(journalPath());
            }
            journal.reserve(RecordJournal.CHANGE_OVERHEAD + n);
        } catch (IOException e) {
            throw new RecordStoreFullException();
        }
    }

    private String journalPath() {
        return prefix + "_j" + path.substring(prefix.length() + 2);
    }

    /** Sets the file's length back to a record-area length, never below the reservation. */
    void restoreLength(int dataLength) throws IOException {
        lastCount = 0;
        lastBytes = null;
        endingKnown = false;
        int length = HEADER_SIZE + dataLength;
        if (length < lengthWord) {
            length = lengthWord;
        }
        if (length < file.getLength()) {
            file.truncate(length);
        }
    }

    /** Writes without saving anything: the rollback itself. */
    void restore(int dataOffset, byte[] buffer, int count) throws IOException {
        endingKnown = false;
        file.writeAt(HEADER_SIZE + dataOffset, buffer, 0, count);
    }

    // Removing and closing.

    /**
     * Removes the store: a reserved file stays with an empty name and its reserved length,
     * any other file goes. False when that failed.
     */
    public boolean delete() {
        names.remove(prefix + "_d" + name);
        try {
            closeFile();
            if (journal != null) {
                journal.delete();
            }
            if (lengthWord > 0) {
                writeHeader("", lengthWord);
                truncate(0);
                close();
            } else {
                NativeFile.delete(path);
            }
            return true;
        } catch (IOException e) {
            closeQuietly();
            return false;
        }
    }

    /** Closes the file (and the rollback file, which is then removed). */
    public void close() throws IOException {
        try {
            if (journal != null) {
                journal.close();
            }
        } finally {
            closeFile();
        }
    }

    private void closeFile() throws IOException {
        NativeFile open = file;
        file = null;
        endingKnown = false;
        if (open != null) {
            open.close();
        }
    }

    private void closeQuietly() {
        try {
            closeFile();
        } catch (IOException ignored) {
            // The file is dropped either way.
        }
    }

    // A suite's store files as a whole.

    /** The names of the stores of a suite in listing order, or null when there are none. */
    public static String[] listNames(String prefix) {
        Vector files = list(prefix + "_d");
        Vector found = new Vector(files.size());
        for (int i = 0; i < files.size(); i++) {
            String path = (String) files.elementAt(i);
            String name = cachedName(path);
            if (name == null) {
                RecordFile probe = new RecordFile();
                probe.prefix = prefix;
                probe.path = path;
                try {
                    name = probe.readHeader();
                } catch (IOException e) {
                    name = null;
                } finally {
                    probe.closeQuietly();
                }
            }
            if (name != null && name.length() > 0) {
                found.addElement(name);
            }
        }
        if (found.size() == 0) {
            return null;
        }
        String[] result = new String[found.size()];
        found.copyInto(result);
        return result;
    }

    /** Removes every store file (and rollback file) of a suite. */
    public static void deleteAll(String prefix) {
        String start = prefix + "_d";
        Enumeration keys = names.keys();
        while (keys.hasMoreElements()) {
            String key = (String) keys.nextElement();
            if (key.startsWith(start)) {
                names.remove(key);
            }
        }
        deleteListed(list(start));
        deleteListed(list(prefix + "_j"));
    }

    /** Reserves file number 0 of a suite for dataSize bytes of records. */
    public static void openForSuite(String prefix, int dataSize) throws IOException {
        RecordFile reserved = new RecordFile();
        reserved.prefix = prefix;
        reserved.path = prefix + "_d0.db";
        try {
            reserved.writeHeader(null, dataSize + HEADER_SIZE);
            // A close whose flush fails left the reservation unstored.
            reserved.closeFile();
        } finally {
            reserved.closeQuietly();
        }
    }

    // Big-endian conversions.

    public static int readInt(byte[] bytes, int offset) {
        return (bytes[offset] << 24) | ((bytes[offset + 1] & 0xff) << 16)
                | ((bytes[offset + 2] & 0xff) << 8) | (bytes[offset + 3] & 0xff);
    }

    public static long readLong(byte[] bytes, int offset) {
        return ((long) readInt(bytes, offset) << 32) | (readInt(bytes, offset + 4) & 0xffffffffL);
    }

    public static void writeInt(int value, byte[] bytes, int offset) {
        bytes[offset] = (byte) (value >> 24);
        bytes[offset + 1] = (byte) (value >> 16);
        bytes[offset + 2] = (byte) (value >> 8);
        bytes[offset + 3] = (byte) value;
    }

    public static void writeLong(long value, byte[] bytes, int offset) {
        writeInt((int) (value >> 32), bytes, offset);
        writeInt((int) value, bytes, offset + 4);
    }

    // Helpers.

    private static String nameOf(byte[] header) {
        StringBuffer name = new StringBuffer(NAME_UNITS);
        for (int i = 0; i < NAME_UNITS; i++) {
            char c = (char) (((header[8 + 2 * i] & 0xff) << 8) | (header[9 + 2 * i] & 0xff));
            if (c == 0) {
                break;
            }
            name.append(c);
        }
        return name.toString();
    }

    /** Reads until count bytes arrived or the file ends; answers how many arrived. */
    static int readFully(NativeFile file, int position, byte[] buffer, int offset, int count)
            throws IOException {
        int total = 0;
        while (total < count) {
            int n = file.readAtOwned(position + total, buffer, offset + total, count - total);
            if (n <= 0) {
                break;
            }
            total += n;
        }
        return total;
    }

    private static Vector list(String pathPrefix) {
        try {
            return NativeFile.list(pathPrefix);
        } catch (IOException e) {
            return new Vector(1);
        }
    }

    private long freeSpace() {
        try {
            return NativeFile.availableSize(prefix);
        } catch (IOException e) {
            return 0;
        }
    }

    private static boolean isCachedPath(String path) {
        return cachedName(path) != null;
    }

    private static String cachedName(String path) {
        Enumeration entries = names.elements();
        while (entries.hasMoreElements()) {
            String[] entry = (String[]) entries.nextElement();
            if (entry[0].equals(path)) {
                return entry[1];
            }
        }
        return null;
    }

    private static void deleteListed(Vector paths) {
        for (int i = 0; i < paths.size(); i++) {
            deleteQuietly((String) paths.elementAt(i));
        }
    }

    private static void deleteQuietly(String path) {
        try {
            NativeFile.delete(path);
        } catch (IOException ignored) {
            // Nothing was there to remove.
        }
    }
}
