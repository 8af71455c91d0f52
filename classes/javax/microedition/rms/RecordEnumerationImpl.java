package javax.microedition.rms;

import com.vorx.ams.AmsUtil;

/**
 * The enumeration of a store's records: a snapshot of record IDs, filtered and sorted, with a
 * two-way cursor. Kept updated, it listens to the store; a listener call, whatever its kind
 * and in whatever order the calls of several changing threads arrive, catches the snapshot up
 * with the store: every record changed since the snapshot last caught up (the store keeps the
 * IDs of its last changes by a change count) is placed anew as the store holds it now. The
 * sort fetches each record once while it runs (RecordSort); each call of the filter or the
 * comparator waits at the application manager's gate.
 *
 * Locks: the store's, then the enumeration's own (a private object, which suite code cannot
 * hold). The snapshot and the cursor change only under both; the cursor's own calls take the
 * enumeration's alone, and nextRecord asks the store for the record after letting it go. The
 * filter and the comparator run under the store's lock (and, catching up, the enumeration's),
 * so a filter or comparator that blocks stalls that store and this enumeration only.
 */
final class RecordEnumerationImpl implements RecordEnumeration, RecordListener {
    /**
     * Rounds of catching up with the changes the filter or the comparator made to the store
     * themselves while a round ran; what a comparator that changes the store at every call
     * leaves is taken up by the next change's listener call.
     */
    private static final int ROUNDS = 4;
    /** What a record that the store no longer holds or cannot give reads as. */
    private static final byte[] GONE = new byte[0];

    private RecordStore store;
    private RecordFilter filter;
    private RecordComparator comparator;
    private boolean keptUpdated;
    /** Index of the element nextRecordId answers next; -1 in the reset state. */
    private int nextIndex = -1;
    /** Index of the element previousRecordId answers next; -1 when there is none. */
    private int prevIndex = -1;
    private int[] ids = new int[0];
    /** The enumeration's lock: the snapshot and the cursor. */
    private final Object lock = new Object();
    /** The store's change count the snapshot has caught up with. */
    private int seen;
    /**
     * A rebuild or catch-up is under way, on the thread that holds the store's lock: a call
     * from its own filter or comparator leaves the work to it.
     */
    private boolean busy;
    /** The filter or the comparator asked for a rebuild while one was under way. */
    private boolean rebuildAsked;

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

    public int numRecords() {
        synchronized (lock) {
            checkLive();
            return ids.length;
        }
    }

    public int nextRecordId() throws InvalidRecordIDException {
        synchronized (lock) {
            checkLive();
            int i = nextIndex < 0 ? 0 : nextIndex;
            if (i >= ids.length) {
                throw new InvalidRecordIDException();
            }
            nextIndex = i + 1;
            prevIndex = i - 1;
            return ids[i];
        }
    }

    public int previousRecordId() throws InvalidRecordIDException {
        synchronized (lock) {
            checkLive();
            int i = nextIndex < 0 ? ids.length - 1 : prevIndex;
            if (i < 0) {
                throw new InvalidRecordIDException();
            }
            prevIndex = i - 1;
            nextIndex = i + 1;
            return ids[i];
        }
    }

    public byte[] nextRecord()
            throws InvalidRecordIDException, RecordStoreNotOpenException, RecordStoreException {
        RecordStore from;
        int id;
        synchronized (lock) {
            id = nextRecordId();
            from = store;
        }
        return from.getRecord(id);
    }

    public byte[] previousRecord()
            throws InvalidRecordIDException, RecordStoreNotOpenException, RecordStoreException {
        RecordStore from;
        int id;
        synchronized (lock) {
            id = previousRecordId();
            from = store;
        }
        return from.getRecord(id);
    }

    public boolean hasNextElement() {
        RecordStore open;
        boolean more;
        synchronized (lock) {
            open = checkLive();
            more = ids.length > 0 && nextIndex < ids.length;
        }
        return more && open.isOpen();
    }

    public boolean hasPreviousElement() {
        RecordStore open;
        boolean more;
        synchronized (lock) {
            open = checkLive();
            more = ids.length > 0 && (nextIndex < 0 || prevIndex >= 0);
        }
        return more && open.isOpen();
    }

    public void reset() {
        synchronized (lock) {
            checkLive();
            nextIndex = -1;
            prevIndex = -1;
        }
    }

    public void rebuild() {
        RecordStore of = checkLive();
        synchronized (of.lock) {
            if (busy) {
                rebuildAsked = true;
                return;
            }
            busy = true;
            try {
                refill(of);
                catchUp(of);
            } finally {
                busy = false;
            }
        }
    }

    public void keepUpdated(boolean keep) {
        RecordStore of = checkLive();
        synchronized (of.lock) {
            if (store == null || keep == keptUpdated) {
                return;
            }
            keptUpdated = keep;
            if (keep) {
                of.keepChanges();
                of.addRecordListener(this);
                rebuild();
            } else {
                of.removeRecordListener(this);
            }
        }
    }

    public boolean isKeptUpdated() {
        checkLive();
        return keptUpdated;
    }

    public void destroy() {
        RecordStore of = checkLive();
        synchronized (of.lock) {
            synchronized (lock) {
                checkLive();
                if (keptUpdated) {
                    of.removeRecordListener(this);
                }
                store = null;
                filter = null;
                comparator = null;
                ids = null;
            }
        }
    }

    // Listening to the store: each call catches up with every change made since the last.

    public void recordAdded(RecordStore recordStore, int recordId) {
        follow();
    }

    public void recordChanged(RecordStore recordStore, int recordId) {
        follow();
    }

    public void recordDeleted(RecordStore recordStore, int recordId) {
        follow();
    }

    private void follow() {
        RecordStore of = store;
        if (of == null) {
            return;
        }
        synchronized (of.lock) {
            if (busy || store == null || !keptUpdated) {
                return;
            }
            busy = true;
            try {
                catchUp(of);
            } finally {
                busy = false;
            }
        }
    }

    // Building and changing the snapshot (under the store's lock, busy).

    /** The snapshot built anew from the store; the cursor reset. */
    private void refill(RecordStore of) {
        RecordFilter matcher = filter;
        RecordComparator order = comparator;
        int mark = of.changeCount();
        int[] all = of.getRecordIDs();
        if (all == null) {
            all = new int[0];
        }
        if (matcher != null) {
            all = matching(of, matcher, all);
        }
        if (order != null) {
            try {
                RecordSort.sort(of, order, all);
            } catch (RecordStoreException e) {
                // The order reached so far stays; following the store, the snapshot is built
                // again (the comparator may have deleted a record the sort was to read).
                rebuildAsked = keptUpdated;
            }
        }
        synchronized (lock) {
            if (store != null) {
                ids = all;
                nextIndex = -1;
                prevIndex = -1;
                seen = mark;
            }
        }
    }

    /**
     * Brings a kept-updated snapshot level with the store: the changes since it last caught
     * up, then those its filter or comparator made meanwhile; a rebuild when the store no
     * longer knows every change since (more than RecordStore.CHANGES_KEPT behind) or one was
     * asked for meanwhile.
     */
    private void catchUp(RecordStore of) {
        for (int round = 0; round < ROUNDS; round++) {
            if (store == null || !keptUpdated || !of.isOpen()) {
                return;
            }
            int behind = of.changeCount() - seen;
            if (rebuildAsked || behind > RecordStore.CHANGES_KEPT) {
                rebuildAsked = false;
                refill(of);
            } else if (behind > 0) {
                apply(of, seen, behind);
            } else {
                return;
            }
        }
    }

    /**
     * Places anew the records of count changes from change number from, each as the store
     * holds it now. Without a comparator a listed record stays in place (a record moved would
     * come again in a walk, or be skipped); with one, every changed record leaves the snapshot
     * first (the rest, which no change touched, stays in order) and goes back in by the order.
     */
    private void apply(RecordStore of, int from, int count) {
        synchronized (lock) {
            seen = from + count;
            int[] touched = new int[count];
            int n = 0;
            for (int k = 0; k < count; k++) {
                int id = of.changedId(from + k);
                int t = 0;
                while (t < n && touched[t] != id) {
                    t++;
                }
                if (t == n) {
                    touched[n++] = id;
                }
            }
            RecordFilter matcher = filter;
            RecordComparator order = comparator;
            if (order == null) {
                for (int t = 0; t < n && store != null; t++) {
                    // Without a filter only whether the record is there counts: its bytes,
                    // which may be long, are not read.
                    byte[] record = matcher != null ? fetch(of, touched[t])
                            : holds(of, touched[t]) ? null : GONE;
                    boolean in = record != GONE && accepts(matcher, record);
                    if (store == null) {
                        return;
                    }
                    int index = indexOf(touched[t]);
                    if (index >= 0 && !in) {
                        remove(index);
                    } else if (index < 0 && in) {
                        insert(of, null, touched[t], record, false);
                    }
                }
                return;
            }
            boolean[] passed = new boolean[n];
            for (int t = 0; t < n; t++) {
                int index = indexOf(touched[t]);
                if (index >= 0) {
                    passed[t] = index < nextIndex;
                    remove(index);
                }
            }
            for (int t = 0; t < n && store != null; t++) {
                byte[] record = fetch(of, touched[t]);
                if (record != GONE && accepts(matcher, record) && store != null) {
                    insert(of, order, touched[t], record, passed[t]);
                }
            }
            if (of.changeCount() != seen) {
                // The filter or the comparator changed records the placing walked over (or
                // deleted one in its way): the records of this round are placed anew with
                // those changes in the next round.
                seen = from;
            }
        }
    }

    /** The IDs whose records the filter accepts, in their order. */
    private static int[] matching(RecordStore of, RecordFilter matcher, int[] all) {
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
                matches = matcher.matches(record);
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

    /** The record id as the store holds it now; GONE when it holds none or cannot give it. */
    private static byte[] fetch(RecordStore of, int id) {
        try {
            return of.getRecord(id);
        } catch (RecordStoreException e) {
            return GONE;
        }
    }

    /** Whether the store holds record id (and can say so). */
    private static boolean holds(RecordStore of, int id) {
        try {
            of.getRecordSize(id);
            return true;
        } catch (RecordStoreException e) {
            return false;
        }
    }

    /** Whether the filter lets a new or changed record in; a failing filter lets it in. */
    private static boolean accepts(RecordFilter matcher, byte[] record) {
        if (matcher == null) {
            return true;
        }
        AmsUtil.passGate();
        try {
            return matcher.matches(record);
        } catch (Throwable e) {
            return true;
        }
    }

    /**
     * Puts a new or changed record's ID in front and, with a comparator, moves it towards the
     * end by adjacent swaps while it follows the next one, keeping the cursor on its
     * elements: one placed before the element nextRecordId answers next is behind the
     * cursor, and so is one placed right at it that the cursor had passed already.
     */
    private void insert(RecordStore of, RecordComparator order, int id, byte[] record,
            boolean passed) {
        int[] grown = new int[ids.length + 1];
        grown[0] = id;
        System.arraycopy(ids, 0, grown, 1, ids.length);
        int position = 0;
        if (order != null) {
            // The record moving towards the end is fetched once; each record it passes once
            // too.
            byte[] first = record;
            for (; position + 1 < grown.length; position++) {
                byte[] second;
                try {
                    second = of.getRecord(grown[position + 1]);
                } catch (RecordStoreException e) {
                    break;
                }
                int answer;
                AmsUtil.passGate();
                try {
                    answer = order.compare(first, second);
                } catch (Throwable e) {
                    first = second;
                    continue;
                }
                if (answer != RecordComparator.FOLLOWS) {
                    break;
                }
                int swapped = grown[position];
                grown[position] = grown[position + 1];
                grown[position + 1] = swapped;
            }
            if (store == null) {
                return;
            }
        }
        ids = grown;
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
