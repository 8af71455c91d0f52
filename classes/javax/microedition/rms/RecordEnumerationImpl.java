package javax.microedition.rms;

import com.vorx.ams.AmsUtil;

/**
 * The enumeration of a store's records: a snapshot of record IDs, filtered and sorted, with a
 * two-way cursor. Kept updated, it listens to the store and follows additions, changes and
 * deletions. The sort fetches each record once while it runs (RecordSort); each call of the
 * filter or the comparator waits at the application manager's gate; the store's lock is taken
 * before the enumeration's, never the other way round.
 */
final class RecordEnumerationImpl implements RecordEnumeration, RecordListener {
    private RecordStore store;
    private RecordFilter filter;
    private RecordComparator comparator;
    private boolean keptUpdated;
    /** Index of the element nextRecordId answers next; -1 in the reset state. */
    private int nextIndex = -1;
    /** Index of the element previousRecordId answers next; -1 when there is none. */
    private int prevIndex = -1;
    private int[] ids = new int[0];

    RecordEnumerationImpl(RecordStore store, RecordFilter filter, RecordComparator comparator,
            boolean keepUpdated) {
        this.store = store;
        this.filter = filter;
        this.comparator = comparator;
        keepUpdated(keepUpdated);
        if (!keepUpdated) {
            rebuild();
        }
    }

    public synchronized int numRecords() {
        checkLive();
        return ids.length;
    }

    public synchronized int nextRecordId() throws InvalidRecordIDException {
        checkLive();
        int i = nextIndex < 0 ? 0 : nextIndex;
        if (i >= ids.length) {
            throw new InvalidRecordIDException();
        }
        nextIndex = i + 1;
        prevIndex = i - 1;
        return ids[i];
    }

    public synchronized int previousRecordId() throws InvalidRecordIDException {
        checkLive();
        int i = nextIndex < 0 ? ids.length - 1 : prevIndex;
        if (i < 0) {
            throw new InvalidRecordIDException();
        }
        prevIndex = i - 1;
        nextIndex = i + 1;
        return ids[i];
    }

    public byte[] nextRecord()
            throws InvalidRecordIDException, RecordStoreNotOpenException, RecordStoreException {
        RecordStore from;
        int id;
        synchronized (this) {
            id = nextRecordId();
            from = store;
        }
        return from.getRecord(id);
    }

    public byte[] previousRecord()
            throws InvalidRecordIDException, RecordStoreNotOpenException, RecordStoreException {
        RecordStore from;
        int id;
        synchronized (this) {
            id = previousRecordId();
            from = store;
        }
        return from.getRecord(id);
    }

    public boolean hasNextElement() {
        RecordStore open = checkLive();
        if (!open.isOpen()) {
            return false;
        }
        return ids.length > 0 && nextIndex < ids.length;
    }

    public boolean hasPreviousElement() {
        RecordStore open = checkLive();
        if (!open.isOpen()) {
            return false;
        }
        return ids.length > 0 && (nextIndex < 0 || prevIndex >= 0);
    }

    public void reset() {
        checkLive();
        nextIndex = -1;
        prevIndex = -1;
    }

    public void rebuild() {
        RecordStore of = checkLive();
        synchronized (of.lock) {
            int[] all = of.getRecordIDs();
            if (all == null) {
                all = new int[0];
            }
            if (filter != null) {
                all = matching(of, all);
            }
            if (comparator != null) {
                try {
                    RecordSort.sort(of, comparator, all);
                } catch (RecordStoreException e) {
                    // The order reached so far stays.
                }
            }
            synchronized (this) {
                ids = all;
                nextIndex = -1;
                prevIndex = -1;
            }
        }
    }

    public void keepUpdated(boolean keep) {
        RecordStore of = checkLive();
        if (keep == keptUpdated) {
            return;
        }
        keptUpdated = keep;
        if (keep) {
            of.addRecordListener(this);
            rebuild();
        } else {
            of.removeRecordListener(this);
        }
    }

    public boolean isKeptUpdated() {
        checkLive();
        return keptUpdated;
    }

    public synchronized void destroy() {
        RecordStore of = checkLive();
        if (keptUpdated) {
            of.removeRecordListener(this);
        }
        store = null;
        filter = null;
        comparator = null;
        ids = null;
    }

    // Listening to the store (called with the store's lock held).

    public synchronized void recordAdded(RecordStore recordStore, int recordId) {
        if (store != null) {
            insert(recordId, false);
        }
    }

    /**
     * A changed record is filtered and placed anew. Without a comparator there is no order
     * to apply and it keeps its place (moved to the front, a visited record would come
     * again, or an unvisited one be skipped); a record the cursor had passed stays passed
     * when the order puts it back at the cursor, so a loop that changes each record it
     * visits ends.
     */
    public synchronized void recordChanged(RecordStore recordStore, int recordId) {
        if (store == null) {
            return;
        }
        int index = indexOf(recordId);
        if (index < 0) {
            return;
        }
        if (comparator == null) {
            if (filter != null && !accepts(recordId)) {
                remove(index);
            }
            return;
        }
        boolean passed = index < nextIndex;
        remove(index);
        insert(recordId, passed);
    }

    public synchronized void recordDeleted(RecordStore recordStore, int recordId) {
        if (store != null) {
            int index = indexOf(recordId);
            if (index >= 0) {
                remove(index);
            }
        }
    }

    // Building and changing the snapshot.

    /** The IDs whose records the filter accepts, in their order. */
    private int[] matching(RecordStore of, int[] all) {
        int[] kept = new int[all.length];
        int count = 0;
        for (int i = 0; i < all.length; i++) {
            byte[] record;
            try {
                record = of.getRecord(all[i]);
            } catch (RecordStoreException e) {
                continue;
            }
            boolean matches;
            AmsUtil.passGate();
            try {
                matches = filter.matches(record);
            } catch (Throwable e) {
                matches = false;
            }
            if (matches) {
                kept[count++] = all[i];
            }
        }
        int[] exact = new int[count];
        System.arraycopy(kept, 0, exact, 0, count);
        return exact;
    }

    /**
     * Whether the filter lets a new or changed record in: not when it cannot be fetched or
     * does not match; a failing filter lets it in.
     */
    private boolean accepts(int id) {
        byte[] record;
        try {
            record = store.getRecord(id);
        } catch (RecordStoreException e) {
            return false;
        }
        AmsUtil.passGate();
        try {
            return filter.matches(record);
        } catch (Throwable e) {
            return true;
        }
    }

    /**
     * Puts a new or changed record's ID in place, keeping the cursor on its elements: one
     * placed before the element nextRecordId answers next is behind the cursor, and so is
     * one placed right at it that the cursor had passed already.
     */
    private void insert(int id, boolean passed) {
        if (filter != null && !accepts(id)) {
            return;
        }
        int[] grown = new int[ids.length + 1];
        grown[0] = id;
        System.arraycopy(ids, 0, grown, 1, ids.length);
        ids = grown;
        int position = 0;
        if (comparator != null) {
            try {
                int i = 0;
                // The record moving towards the end is fetched once; each record it passes
                // once too.
                byte[] first = ids.length > 1 ? store.getRecord(ids[0]) : null;
                for (; i + 1 < ids.length; i++) {
                    byte[] second = store.getRecord(ids[i + 1]);
                    int answer;
                    AmsUtil.passGate();
                    try {
                        answer = comparator.compare(first, second);
                    } catch (Throwable e) {
                        first = second;
                        continue;
                    }
                    if (answer != RecordComparator.FOLLOWS) {
                        break;
                    }
                    int swapped = ids[i];
                    ids[i] = ids[i + 1];
                    ids[i + 1] = swapped;
                }
                position = i;
            } catch (RecordStoreException e) {
                position = 0;
            }
        }
        if (position < nextIndex) {
            prevIndex++;
            nextIndex++;
        } else if (position == nextIndex && passed) {
            nextIndex++;
        }
    }

    /**
     * Takes the element out. The cursor keeps its elements: the one nextRecordId answers
     * next moves down only when an element before it goes (when it goes itself, the one
     * after it takes its place), the one previousRecordId answers when it or one before it
     * goes.
     */
    private void remove(int index) {
        int[] fewer = new int[ids.length - 1];
        System.arraycopy(ids, 0, fewer, 0, index);
        System.arraycopy(ids, index + 1, fewer, index, fewer.length - index);
        ids = fewer;
        if (index < nextIndex) {
            nextIndex--;
        }
        if (index <= prevIndex) {
            prevIndex--;
        }
    }

    private int indexOf(int id) {
        for (int i = ids.length - 1; i >= 0; i--) {
            if (ids[i] == id) {
                return i;
            }
        }
        return -1;
    }

    private RecordStore checkLive() {
        RecordStore of = store;
        if (of == null) {
            throw new IllegalStateException();
        }
        return of;
    }
}
