package javax.microedition.rms;

import com.vorx.ams.AmsUtil;
import com.vorx.ams.session.Scheduler;
import com.vorx.rms.RecordFile;
import com.vorx.rms.RecordStoreImpl;
import com.vorx.util.ObjectList;

/**
 * A record store of a MIDlet suite. Every opening of the same store (owner and name) answers
 * the same object while it is open; record operations of a store run under its lock, and
 * listeners are called on the changing thread after the change, with no lock held.
 *
 * Lock order: the class, then the open-store list; a store's lock, then the open-store list
 * (closing). Nothing takes a store's lock
 * while it holds the open-store list or an enumeration's lock, and no suite code (listener,
 * filter, comparator) runs under a store's lock. A store's openings are counted under the
 * open-store list; its last close keeps it listed until the file is closed, and an open or
 * delete of it waits for that. The store counts its record changes and, once an enumeration
 * follows it, keeps the IDs of the last CHANGES_KEPT, from which a kept-updated enumeration
 * catches up when it is next read: a change never waits for an enumeration.
 */
public class RecordStore {
    public static final int AUTHMODE_PRIVATE = 0;
    public static final int AUTHMODE_ANY = 1;
    /** The stored mode of AUTHMODE_ANY without writing by other suites. */
    private static final int AUTHMODE_ANY_READ_ONLY = 2;

    static final int RECORD_ADDED = 18;
    static final int RECORD_CHANGED = 19;
    static final int RECORD_DELETED = 20;

    private RecordStoreImpl engine;
    /**
     * Every record operation of the store runs under it; enumerations take it only to read the
     * change count, the changed IDs and the record IDs together, never while they call their
     * filter or comparator or hold their own lock.
     */
    final Object lock = new Object();
    private final String ownerPrefix;
    private final String name;
    private int openCount;
    private final ObjectList listeners = new ObjectList(3, 0);
    /** Record changes made (additions, replacements, deletions), counted under the lock. */
    private int changes;
    /** The ID of change n at n % CHANGES_KEPT; null until an enumeration follows the store. */
    private int[] changedIds;

    /** How many of its last changes a store followed by an enumeration keeps (a power of two). */
    static final int CHANGES_KEPT = 64;

    /**
     * One open, delete or listing of stores at a time; a private lock, as a suite can hold the
     * class's own lock and stopped every other suite's stores with it.
     */
    private static final Object STORE_FILES_LOCK = new Object();

    /** The stores that are open; free slots are null. */
    private static final ObjectList openStores = new ObjectList(4, 4);

    private RecordStore(RecordStoreImpl engine, String ownerPrefix, String name) {
        this.engine = engine;
        this.ownerPrefix = ownerPrefix;
        this.name = name;
        openCount = 1;
    }

    public void addRecordListener(RecordListener listener) {
        synchronized (listeners) {
            if (!listeners.contains(listener)) {
                listeners.addElement(listener);
            }
        }
    }

    public void removeRecordListener(RecordListener listener) {
        synchronized (listeners) {
            listeners.removeElement(listener);
        }
    }

    /**
     * Calls every listener of kind for record id, each once the application manager's gate
     * lets it, outside the store's lock; what a listener throws is dropped.
     */
    void notifyListeners(int kind, int id) {
        // Without a listener no monitor: a listener added meanwhile may miss this change either
        // way, as it may when it comes just after the copy below.
        if (listeners.size() == 0) {
            return;
        }
        Object[] called;
        synchronized (listeners) {
            if (listeners.size() == 0) {
                return;
            }
            called = new Object[listeners.size()];
            listeners.copyInto(called);
        }
        for (int i = 0; i < called.length; i++) {
            RecordListener listener = (RecordListener) called[i];
            AmsUtil.passGate();
            try {
                if (kind == RECORD_ADDED) {
                    listener.recordAdded(this, id);
                } else if (kind == RECORD_CHANGED) {
                    listener.recordChanged(this, id);
                } else {
                    listener.recordDeleted(this, id);
                }
            } catch (Throwable ignored) {
                // A failing listener neither stops the others nor the operation.
            }
        }
    }

    /** Counts a change of record id; under the lock. */
    private void noteChange(int id) {
        if (changedIds != null) {
            changedIds[changes & (CHANGES_KEPT - 1)] = id;
        }
        changes++;
    }

    public void setMode(int authmode, boolean writable) throws RecordStoreException {
        checkOwner();
        int mode = storedMode(authmode, writable);
        checkOpen();
        synchronized (lock) {
            engine.setMode(mode);
        }
    }

    public String getName() throws RecordStoreNotOpenException {
        checkOpen();
        return name;
    }

    public int getVersion() throws RecordStoreNotOpenException {
        checkOpen();
        return engine.version;
    }

    public int getNumRecords() throws RecordStoreNotOpenException {
        checkOpen();
        return engine.numRecords;
    }

    public int getSize() throws RecordStoreNotOpenException {
        checkOpen();
        return engine.dataEnd;
    }

    public int getSizeAvailable() throws RecordStoreNotOpenException {
        checkOpen();
        try {
            return engine.getSizeAvailable();
        } catch (RecordStoreNotOpenException e) {
            throw e;
        } catch (RecordStoreException e) {
            return 0;
        }
    }

    public long getLastModified() throws RecordStoreNotOpenException {
        checkOpen();
        return engine.lastModified;
    }

    public int getNextRecordID() throws RecordStoreNotOpenException, RecordStoreException {
        checkOpen();
        return engine.nextId;
    }

    public int addRecord(byte[] data, int offset, int numBytes)
            throws RecordStoreNotOpenException, RecordStoreException, RecordStoreFullException {
        if (numBytes != 0) {
            checkBounds(data, offset, numBytes);
        }
        int id;
        synchronized (lock) {
            checkOpen();
            checkWritable();
            id = engine.addRecord(data, offset, numBytes);
            noteChange(id);
        }
        notifyListeners(RECORD_ADDED, id);
        return id;
    }

    public void deleteRecord(int recordId)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        synchronized (lock) {
            checkOpen();
            checkWritable();
            engine.deleteRecord(recordId);
            noteChange(recordId);
        }
        // The common case, no listener, without the call.
        if (listeners.size() != 0) {
            notifyListeners(RECORD_DELETED, recordId);
        }
    }

    public void closeRecordStore() throws RecordStoreNotOpenException, RecordStoreException {
        synchronized (lock) {
            checkOpen();
            synchronized (openStores) {
                if (--openCount > 0) {
                    return;
                }
            }
            // The store stays listed, with no openings, while its engine packs and closes the
            // file: an open or delete of it meanwhile waits (findSettled), so no second engine
            // ever works on the file.
            try {
                engine.close();
            } finally {
                synchronized (openStores) {
                    int index = openStores.indexOfIdentity(this, 0);
                    if (index >= 0) {
                        openStores.setElementAt(null, index);
                    }
                    openStores.notifyAll();
                }
            }
        }
    }

    public int getRecordSize(int recordId)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        synchronized (lock) {
            checkOpen();
            return engine.getRecordSize(recordId);
        }
    }

    public int getRecord(int recordId, byte[] buffer, int offset)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        synchronized (lock) {
            checkOpen();
            return engine.getRecord(recordId, buffer, offset);
        }
    }

    public byte[] getRecord(int recordId)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        synchronized (lock) {
            checkOpen();
            return engine.getRecord(recordId);
        }
    }

    public void setRecord(int recordId, byte[] newData, int offset, int numBytes)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException,
            RecordStoreFullException {
        synchronized (lock) {
            checkOpen();
            checkWritable();
            if (newData == null) {
                if (numBytes > 0) {
                    throw new NullPointerException();
                }
                if (numBytes < 0) {
                    throw new ArrayIndexOutOfBoundsException();
                }
            } else if (numBytes != 0) {
                checkBounds(newData, offset, numBytes);
            }
            engine.setRecord(recordId, newData, offset, numBytes);
            noteChange(recordId);
        }
        // The common case, no listener, without the call.
        if (listeners.size() != 0) {
            notifyListeners(RECORD_CHANGED, recordId);
        }
    }

    public RecordEnumeration enumerateRecords(RecordFilter filter, RecordComparator comparator,
            boolean keepUpdated) throws RecordStoreNotOpenException {
        checkOpen();
        return new RecordEnumerationImpl(this, filter, comparator, keepUpdated);
    }

    boolean isOpen() {
        return openCount > 0;
    }

    /** The IDs of the records, the last block's first; null once closed. */
    int[] getRecordIDs() {
        synchronized (lock) {
            return openCount > 0 ? engine.getRecordIDs() : null;
        }
    }

    /** Where the blocks of ids (in the order getRecordIDs gives) lie, for recordAt; 0: not known. */
    int[] recordOffsets(int[] ids) {
        synchronized (lock) {
            return openCount > 0 ? engine.offsetsOf(ids) : new int[ids.length];
        }
    }

    /**
     * getRecord(recordId), its block looked for first at the offset recordOffsets gave; a
     * read alone is one of reads that go through the store at random.
     */
    byte[] recordAt(int recordId, int offset, boolean alone) throws RecordStoreException {
        synchronized (lock) {
            checkOpen();
            return engine.getRecordAt(recordId, offset, alone);
        }
    }

    /** Keeps the IDs of the changes from now on, for a kept-updated enumeration; under the lock. */
    void keepChanges() {
        if (changedIds == null) {
            changedIds = new int[CHANGES_KEPT];
        }
    }

    /** The number of record changes made; under the lock. */
    int changeCount() {
        return changes;
    }

    /**
     * The ID of the record that change number change touched: one of the last CHANGES_KEPT,
     * made since keepChanges; under the lock.
     */
    int changedId(int change) {
        return changedIds[change & (CHANGES_KEPT - 1)];
    }

    // Opening, listing, deleting.

    public static RecordStore openRecordStore(String recordStoreName,
            boolean createIfNecessary)
            throws RecordStoreException, RecordStoreFullException, RecordStoreNotFoundException {
        synchronized (STORE_FILES_LOCK) {
            String prefix = Scheduler.currentSuiteStorageId();
            return open(recordStoreName, prefix, prefix, createIfNecessary, AUTHMODE_PRIVATE);
        }
    }

    public static RecordStore openRecordStore(String recordStoreName,
            boolean createIfNecessary, int authmode, boolean writable)
            throws RecordStoreException, RecordStoreFullException, RecordStoreNotFoundException {
        synchronized (STORE_FILES_LOCK) {
            int mode = storedMode(authmode, writable);
            String prefix = Scheduler.currentSuiteStorageId();
            return open(recordStoreName, prefix, prefix, createIfNecessary, mode);
        }
    }

    public static RecordStore openRecordStore(String recordStoreName,
            String vendorName, String suiteName)
            throws RecordStoreException, RecordStoreNotFoundException {
        synchronized (STORE_FILES_LOCK) {
            if (vendorName == null || suiteName == null) {
                throw new IllegalArgumentException();
            }
            String callerPrefix = Scheduler.currentSuiteStorageId();
            checkName(recordStoreName);
            String ownerPrefix = Scheduler.suiteDirectory(vendorName, suiteName);
            if (ownerPrefix == null) {
                throw new RecordStoreNotFoundException();
            }
            return open(recordStoreName, ownerPrefix, callerPrefix, false, AUTHMODE_PRIVATE);
        }
    }

    public static void deleteRecordStore(String recordStoreName)
            throws RecordStoreException, RecordStoreNotFoundException {
        synchronized (STORE_FILES_LOCK) {
            String prefix = Scheduler.currentSuiteStorageId();
            synchronized (openStores) {
                if (findSettled(prefix, recordStoreName) != null) {
                    throw new RecordStoreException();
                }
            }
            RecordStoreImpl.deleteStore(prefix, recordStoreName);
        }
    }

    public static String[] listRecordStores() {
        synchronized (STORE_FILES_LOCK) {
            return RecordFile.listNames(Scheduler.currentSuiteStorageId());
        }
    }

    private static RecordStore open(String name, String ownerPrefix, String callerPrefix,
            boolean create, int mode) throws RecordStoreException {
        checkName(name);
        synchronized (openStores) {
            RecordStore store = findSettled(ownerPrefix, name);
            if (store != null) {
                if (store.engine.mode == AUTHMODE_PRIVATE && !ownerPrefix.equals(callerPrefix)) {
                    throw new SecurityException();
                }
                store.openCount++;
                return store;
            }
        }
        RecordStoreImpl engine = RecordStoreImpl.open(callerPrefix, ownerPrefix, name, create,
                mode);
        RecordStore store = new RecordStore(engine, ownerPrefix, name);
        synchronized (openStores) {
            openStores.addToFreeSlot(store);
        }
        return store;
    }

    /**
     * The open store of that owner and name, or null; while its last close is still under way
     * (listed with no openings), waits for it to end. Called with the open-store list held.
     */
    private static RecordStore findSettled(String ownerPrefix, String name) {
        boolean interrupted = false;
        RecordStore store;
        while ((store = findOpen(ownerPrefix, name)) != null && store.openCount == 0) {
            try {
                openStores.wait();
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) {
            Thread.currentThread().interrupt();
        }
        return store;
    }

    private static RecordStore findOpen(String ownerPrefix, String name) {
        for (int i = 0; i < openStores.size(); i++) {
            RecordStore store = (RecordStore) openStores.elementAt(i);
            if (store != null && store.name.equals(name) && store.ownerPrefix.equals(ownerPrefix)) {
                return store;
            }
        }
        return null;
    }

    /**
     * A name the store file's header can hold: 1 to 32 characters, none of them U+0000, which
     * ends a name there (a name "a" U+0000 would be found again as "a", and U+0000 alone as a
     * file holding no store).
     */
    private static void checkName(String name) {
        if (name.length() == 0 || name.length() > 32 || name.indexOf(0) >= 0) {
            throw new IllegalArgumentException();
        }
    }

    private static int storedMode(int authmode, boolean writable) {
        if (authmode != AUTHMODE_PRIVATE && authmode != AUTHMODE_ANY) {
            throw new IllegalArgumentException();
        }
        return authmode == AUTHMODE_ANY && !writable ? AUTHMODE_ANY_READ_ONLY : authmode;
    }

    private static void checkBounds(byte[] data, int offset, int numBytes) {
        if (data == null) {
            throw new NullPointerException();
        }
        if (offset < 0 || numBytes < 0 || offset >= data.length
                || offset + numBytes > data.length || offset + numBytes < 0) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    private void checkOpen() throws RecordStoreNotOpenException {
        if (openCount == 0) {
            throw new RecordStoreNotOpenException();
        }
    }

    private void checkOwner() {
        if (!ownerPrefix.equals(Scheduler.currentSuiteStorageId())) {
            throw new SecurityException();
        }
    }

    private void checkWritable() {
        if (engine.mode != AUTHMODE_ANY) {
            checkOwner();
        }
    }
}
