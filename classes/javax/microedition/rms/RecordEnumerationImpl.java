package javax.microedition.rms;

import com.vorx.ams.AmsUtil;
import java.util.Hashtable;

/**
 * The enumeration of a store's records: a snapshot of record IDs, filtered and sorted, with a
 * two-way cursor. Kept updated, it follows the store by the store's change count: each read
 * (the count, the cursor's moves and questions) first catches the snapshot up with the store
 * as it stands then, so it answers every change whose call returned before the read began,
 * on any thread: every record changed since the snapshot last caught up (the store keeps the
 * IDs of its last changes) is placed anew as the store holds it now, and an enumeration
 * further behind is built anew (its cursor reset). A read with nothing to catch up does no
 * work: a rebuild the filter or the comparator asked for is taken up by the worker's rounds,
 * not by reads. A change of the store never waits for the enumeration nor runs its filter or
 * comparator: those run only on the threads that read the enumeration or rebuild it. The
 * sort reads each record once, at most twice past its budget (RecordSort); each call of the
 * filter or the comparator waits at the application manager's gate.
 *
 * Locks: the enumeration's own (a private object, which suite code cannot hold) guards the
 * snapshot, the cursor and who works on them; nothing is called and no other lock but the
 * table of working threads is taken under it. One thread at a time rebuilds or catches up
 * (the worker): it takes the change count and the IDs under the store's lock, lets it go,
 * reads the records (the store's lock for each read alone) and calls the filter and the
 * comparator holding no lock at all, then puts the result in place under the enumeration's
 * lock and goes round again for the changes made meanwhile. So filters and comparators of
 * two stores may read each other's store, and one that blocks stalls this enumeration's
 * readers and whoever rebuilds it, never a thread that changes its store. A thread that runs
 * an enumeration's callback itself never waits for another worker (their callbacks could be
 * waiting for each other): its read answers the snapshot as it is, its rebuild is left to the
 * worker.
 */
final class RecordEnumerationImpl implements RecordEnumeration, RecordListener {
    /**
     * Rounds of catching up with the changes made to the store (by the filter or the
     * comparator themselves, or by other threads) while a round ran; what a comparator that
     * changes the store at every call leaves is taken up by the next read.
     */
    private static final int ROUNDS = 4;
    /**
     * The threads rebuilding or catching up an enumeration, each with how many it works on at
     * once (a callback that changes another store works on that store's enumeration inside).
     */
    private static final Hashtable WORKING = new Hashtable();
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
     * With a comparator, the records a round placed while the store changed (their places were
     * found among records that may have moved meanwhile): the next round places them anew with
     * the changes after it, so a snapshot read while the store keeps changing does not fall
     * behind the change count until it must be built anew.
     */
    private int[] unsettled;
    /**
     * The thread rebuilding the snapshot or catching it up, while one does (under the lock):
     * one at a time, another reader or rebuild waits for it.
     */
    private Thread worker;
    /** A rebuild is asked for: by the filter or the comparator, or by a sort cut short. */
    private boolean rebuildAsked;
    /**
     * Kept updated, the snapshot has not been built since the store was followed: a read
     * waits for the rebuild, since what was listed before is not known to the change count.
     * A rebuild asked otherwise (by the filter or the comparator, or by a sort cut short) is
     * taken up by the worker's rounds, never by a read alone: a read that rebuilt would reset
     * the cursor, and a callback asking at each call would reset it at each read.
     */
    private boolean unbuilt;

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
        current();
        synchronized (lock) {
            checkLive();
            return ids.length;
        }
    }

    public int nextRecordId() throws InvalidRecordIDException {
        current();
        synchronized (lock) {
            return nextId();
        }
    }

    /** The cursor's next ID, moving it; under the lock. */
    private int nextId() throws InvalidRecordIDException {
        checkLive();
        int i = nextIndex < 0 ? 0 : nextIndex;
        if (i >= ids.length) {
            throw new InvalidRecordIDException();
        }
        nextIndex = i + 1;
        prevIndex = i - 1;
        return ids[i];
    }

    public int previousRecordId() throws InvalidRecordIDException {
        current();
        synchronized (lock) {
            return previousId();
        }
    }

    /** The cursor's previous ID, moving it; under the lock. */
    private int previousId() throws InvalidRecordIDException {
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
        current();
        synchronized (lock) {
            id = nextId();
            from = store;
        }
        return from.getRecord(id);
    }

    public byte[] previousRecord()
            throws InvalidRecordIDException, RecordStoreNotOpenException, RecordStoreException {
        RecordStore from;
        int id;
        current();
        synchronized (lock) {
            id = previousId();
            from = store;
        }
        return from.getRecord(id);
    }

    public boolean hasNextElement() {
        RecordStore open;
        boolean more;
        current();
        synchronized (lock) {
            open = checkLive();
            more = ids.length > 0 && nextIndex < ids.length;
        }
        return more && open.isOpen();
    }

    public boolean hasPreviousElement() {
        RecordStore open;
        boolean more;
        current();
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
        checkLive();
        catchUp(true);
    }

    /** Catches a kept-updated snapshot up with the store before a read answers from it. */
    private void current() {
        catchUp(false);
    }

    /**
     * Waits for the next word of the worker (a round put in place, its end, a destroy); under
     * the lock. Whether the wait was interrupted: the caller sets the flag again once it is
     * done waiting.
     */
    private boolean awaitWorker() {
        try {
            lock.wait();
            return false;
        } catch (InterruptedException e) {
            return true;
        }
    }

    /**
     * Whether thread runs an enumeration's rebuild or catch-up (so its filter or comparator
     * may be what calls): it must not wait for another worker, whose callbacks may be waiting
     * for it.
     */
    private static boolean inCallback(Thread thread) {
        synchronized (WORKING) {
            return WORKING.containsKey(thread);
        }
    }

    public void keepUpdated(boolean keep) {
        RecordStore of = checkLive();
        if (keep) {
            synchronized (of.lock) {
                of.keepChanges();
            }
        }
        synchronized (lock) {
            if (store == null || keep == keptUpdated) {
                return;
            }
            keptUpdated = keep;
            // Whoever works first builds the snapshot anew: what was listed before the store
            // was followed is not known to the change count.
            rebuildAsked |= keep;
            unbuilt = keep;
        }
        if (keep) {
            rebuild();
        }
    }

    public boolean isKeptUpdated() {
        checkLive();
        return keptUpdated;
    }

    public void destroy() {
        synchronized (lock) {
            checkLive();
            store = null;
            filter = null;
            comparator = null;
            ids = null;
            lock.notifyAll();
        }
    }

    // Listener methods a suite may call itself (the enumeration is a listener to it): what a
    // call says is not needed, the store's change count says what changed and the next read
    // catches up with it. The enumeration is not on the store's listener list: a change
    // never waits for it.

    public void recordAdded(RecordStore recordStore, int recordId) {
    }

    public void recordChanged(RecordStore recordStore, int recordId) {
    }

    public void recordDeleted(RecordStore recordStore, int recordId) {
    }

    /**
     * Builds the snapshot anew (a rebuild) or catches a kept-updated one up with the store's
     * change count as it stands now (a read), or waits while another thread works on it and
     * then does what that one left. Called by the worker's own filter or comparator, or on a
     * thread that runs another enumeration's callback, it does not wait: a read answers the
     * snapshot as it is, a rebuild is taken up when the round under way ends.
     */
    private void catchUp(boolean rebuild) {
        RecordStore of = store;
        if (of == null) {
            return;
        }
        if (!rebuild && !keptUpdated) {
            // Read without the lock: a read racing with keepUpdated on another thread may
            // answer either way, and keepUpdated(true) rebuilds before it returns.
            return;
        }
        int target = 0;
        boolean open = false;
        if (!rebuild) {
            synchronized (of.lock) {
                target = of.changeCount();
                open = of.isOpen();
            }
        }
        Thread self = Thread.currentThread();
        boolean interrupted = false;
        try {
            synchronized (lock) {
                if (rebuild) {
                    rebuildAsked = true;
                }
                while (true) {
                    // Looked at again after each round of the worker: the round that reached
                    // what this thread needs ends the wait, even if the worker goes on.
                    if (store == null) {
                        return;
                    }
                    boolean needed = rebuild ? rebuildAsked
                            : keptUpdated && open
                            && (unbuilt || target - seen > 0 || unsettled != null);
                    if (!needed) {
                        return;
                    }
                    if (worker == null) {
                        worker = self;
                        break;
                    }
                    if (worker == self || inCallback(self)) {
                        return;
                    }
                    interrupted |= awaitWorker();
                    // A rebuild waits for the worker's end: the round it asked for may have
                    // begun without being in place yet.
                    while (rebuild && worker != null && store != null) {
                        interrupted |= awaitWorker();
                    }
                }
            }
        } finally {
            if (interrupted) {
                self.interrupt();
            }
        }
        work();
    }

    // Building and changing the snapshot: by the one worker thread, the filter and the
    // comparator called with no lock held, what they give put in place under the
    // enumeration's lock.

    /**
     * Rounds of rebuilding or catching up, the first always, then for ROUNDS rounds at most
     * while the store changed meanwhile or a rebuild was asked for; what is left then waits
     * for the next read or rebuild. Lets the next worker in.
     */
    private void work() {
        Thread self = Thread.currentThread();
        boolean stopped = false;
        boolean entered = false;
        boolean rebuilding = false;
        try {
            // Inside the try: memory running out here must let the next worker in all the same.
            synchronized (WORKING) {
                Integer depth = (Integer) WORKING.get(self);
                WORKING.put(self, new Integer(depth == null ? 1 : depth.intValue() + 1));
                entered = true;
            }
            for (int round = 0; ; round++) {
                RecordStore of;
                RecordFilter matcher;
                RecordComparator order;
                boolean following;
                int from;
                int[] carried;
                // After the first round: how far the store has gone since (by the callbacks
                // themselves or by other threads), to go round again for it.
                int now = 0;
                boolean open = false;
                RecordStore at = store;
                if (round > 0 && at != null) {
                    synchronized (at.lock) {
                        now = at.changeCount();
                        open = at.isOpen();
                    }
                }
                synchronized (lock) {
                    of = store;
                    boolean more = round == 0 || (round < ROUNDS
                            && (rebuildAsked || (keptUpdated && open
                                    && (now - seen > 0 || unsettled != null))));
                    if (of == null || !more) {
                        // Let go in the same hold of the lock as the look at what was asked:
                        // a read after it finds no worker and works itself.
                        stop();
                        stopped = true;
                        return;
                    }
                    following = keptUpdated;
                    rebuilding = rebuildAsked || (following && unbuilt);
                    rebuildAsked = false;
                    matcher = filter;
                    order = comparator;
                    from = seen;
                    carried = unsettled;
                }
                int count;
                int[] touched = null;
                synchronized (of.lock) {
                    count = of.changeCount();
                    if (!rebuilding && following && of.isOpen()) {
                        int behind = count - from;
                        if (behind > RecordStore.CHANGES_KEPT) {
                            rebuilding = true;
                        } else if (behind > 0 || carried != null) {
                            touched = changedIds(of, carried, from, behind);
                        }
                    }
                }
                if (rebuilding) {
                    refill(of, matcher, order, following);
                } else if (touched != null) {
                    apply(of, matcher, order, touched, from, count);
                }
            }
        } finally {
            if (!stopped) {
                // Ended by an error thrown (memory running out): a rebuild the round was making
                // is left asked for (what it was catching up with the change count still
                // tells), to the next worker (a thread waiting for this one takes it up).
                synchronized (lock) {
                    rebuildAsked |= rebuilding;
                    stop();
                }
            }
            if (entered) {
                synchronized (WORKING) {
                    int depth = ((Integer) WORKING.get(self)).intValue();
                    if (depth == 1) {
                        WORKING.remove(self);
                    } else {
                        WORKING.put(self, new Integer(depth - 1));
                    }
                }
            }
        }
    }

    /** No thread works on the snapshot any more; under the lock. */
    private void stop() {
        worker = null;
        lock.notifyAll();
    }

    /**
     * The IDs carried over (null: none) and those of count changes from change number from,
     * each once; under the store's lock.
     */
    private static int[] changedIds(RecordStore of, int[] carried, int from, int count) {
        int kept = carried == null ? 0 : carried.length;
        int[] touched = new int[kept + count];
        int n = 0;
        for (int k = 0; k < kept + count; k++) {
            int id = k < kept ? carried[k] : of.changedId(from + k - kept);
            int t = 0;
            while (t < n && touched[t] != id) {
                t++;
            }
            if (t == n) {
                touched[n++] = id;
            }
        }
        int[] exact = new int[n];
        System.arraycopy(touched, 0, exact, 0, n);
        return exact;
    }

    /**
     * The snapshot built anew from the store, the cursor reset. A sort that a record gone
     * meanwhile cut short keeps the order reached; a following enumeration builds again in
     * the next round (the change's listener call, or the comparator itself, deleted it), and
     * so does one that does not follow when another thread changed the store meanwhile. A
     * sort past its budget, which reads records twice, is made again when the store changed
     * while it ran: a record changed between its reads leaves the others out of order, which
     * catching up with the change alone would not mend.
     */
    private void refill(RecordStore of, RecordFilter matcher, RecordComparator order,
            boolean following) {
        int mark;
        int[] all;
        synchronized (of.lock) {
            mark = of.changeCount();
            all = of.getRecordIDs();
        }
        if (all == null) {
            all = new int[0];
        }
        if (matcher != null) {
            all = matching(of, matcher, all);
        }
        boolean again = false;
        if (order != null) {
            boolean cutShort = false;
            boolean readAgain;
            try {
                readAgain = RecordSort.sort(of, order, all);
            } catch (RecordStoreException e) {
                cutShort = true;
                readAgain = false;
            }
            if (cutShort || readAgain) {
                synchronized (of.lock) {
                    again = (cutShort && following) || of.changeCount() != mark;
                }
            }
        }
        synchronized (lock) {
            if (store != null) {
                ids = all;
                nextIndex = -1;
                prevIndex = -1;
                seen = mark;
                unsettled = null;
                rebuildAsked |= again;
                // Built after the store was followed: its changes from mark on are kept.
                unbuilt &= !following;
                lock.notifyAll();
            }
        }
    }

    /**
     * Places anew the records touched (those a round left unsettled and those of the changes
     * from change number from up to count), each as the store holds it now. Without a comparator a listed
     * record stays in place (a record moved would come again in a walk, or be skipped); with
     * one, every changed record leaves the snapshot first (the rest, which no change touched,
     * stays in order) and goes back in by the order. Where each goes is found on a copy with
     * no lock held; the removals and insertions are then made under the enumeration's lock,
     * the cursor kept on its elements.
     */
    private void apply(RecordStore of, RecordFilter matcher, RecordComparator order,
            int[] touched, int from, int count) {
        int[] base;
        synchronized (lock) {
            base = ids;
        }
        if (base == null) {
            return;
        }
        int n = touched.length;
        // at[t]: where touched[t] goes in (by the order of touched), or -1: it stays out;
        // listed[t]: it is listed now and leaves first.
        int[] at = new int[n];
        boolean[] listed = new boolean[n];
        int[] work = base;
        if (order == null) {
            for (int t = 0; t < n; t++) {
                // Without a filter only whether the record is there counts: its bytes,
                // which may be long, are not read.
                byte[] record = matcher != null ? fetch(of, touched[t])
                        : holds(of, touched[t]) ? null : GONE;
                boolean in = record != GONE && accepts(matcher, record);
                boolean listedNow = indexOf(base, touched[t]) >= 0;
                // A listed record that stays in is neither taken out nor put back.
                listed[t] = listedNow && !in;
                at[t] = !listedNow && in ? 0 : -1;
            }
        } else {
            for (int t = 0; t < n; t++) {
                int index = indexOf(work, touched[t]);
                if (index >= 0) {
                    listed[t] = true;
                    work = without(work, index);
                }
            }
            for (int t = 0; t < n; t++) {
                at[t] = -1;
                byte[] record = fetch(of, touched[t]);
                if (record != GONE && accepts(matcher, record)) {
                    at[t] = place(of, order, work, record);
                    work = with(work, at[t], touched[t]);
                }
            }
        }
        int now;
        synchronized (of.lock) {
            now = of.changeCount();
        }
        synchronized (lock) {
            if (store == null || ids != base) {
                return;
            }
            // Records changed while they were placed (by the filter or the comparator, or by
            // another thread) may have moved or gone from the places a comparator walked
            // over: the records of this round are placed anew with those changes in the next
            // round. Without a comparator a record's place depends on itself alone.
            seen = count;
            unsettled = now != count && order != null ? touched : null;
            boolean[] passed = new boolean[n];
            for (int t = 0; t < n; t++) {
                if (listed[t]) {
                    int index = indexOf(ids, touched[t]);
                    passed[t] = index < nextIndex;
                    remove(index);
                }
            }
            for (int t = 0; t < n; t++) {
                if (at[t] >= 0) {
                    insert(at[t], touched[t], passed[t]);
                }
            }
            lock.notifyAll();
        }
    }

    /** The IDs whose records the filter accepts, in their order. */
    private static int[] matching(RecordStore of, RecordFilter matcher, int[] all) {
        int[] kept = new int[all.length];
        int count = 0;
        for (int i = 0; i < all.length; i++) {
            byte[] record = fetch(of, all[i]);
            if (record != GONE && accepts(matcher, record)) {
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

    /**
     * Whether the filter takes the record, on every path (a build and a change followed):
     * only an answer of true does, so a filter that throws leaves the record out.
     */
    private static boolean accepts(RecordFilter matcher, byte[] record) {
        if (matcher == null) {
            return true;
        }
        AmsUtil.passGate();
        try {
            return matcher.matches(record);
        } catch (Throwable e) {
            return false;
        }
    }

    /**
     * Where a new or changed record goes in list: put in front, it moves towards the end
     * while it follows the next record (each record it passes fetched once; one that cannot be
     * read stops it, a comparator that throws passes it over without a swap).
     */
    private static int place(RecordStore of, RecordComparator order, int[] list,
            byte[] record) {
        int position = 0;
        byte[] first = record;
        for (; position < list.length; position++) {
            byte[] second;
            try {
                second = of.getRecord(list[position]);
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
        }
        return position;
    }

    /**
     * Puts id in at position, keeping the cursor on its elements: one placed before the
     * element nextRecordId answers next is behind the cursor, and so is one placed right at
     * it that the cursor had passed already. Under the enumeration's lock.
     */
    private void insert(int position, int id, boolean passed) {
        ids = with(ids, position, id);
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
     * goes. Under the enumeration's lock.
     */
    private void remove(int index) {
        ids = without(ids, index);
        if (index < nextIndex) {
            nextIndex--;
        }
        if (index <= prevIndex) {
            prevIndex--;
        }
    }

    private static int[] with(int[] list, int position, int id) {
        int[] grown = new int[list.length + 1];
        System.arraycopy(list, 0, grown, 0, position);
        grown[position] = id;
        System.arraycopy(list, position, grown, position + 1, list.length - position);
        return grown;
    }

    private static int[] without(int[] list, int index) {
        int[] fewer = new int[list.length - 1];
        System.arraycopy(list, 0, fewer, 0, index);
        System.arraycopy(list, index + 1, fewer, index, fewer.length - index);
        return fewer;
    }

    private static int indexOf(int[] list, int id) {
        for (int i = list.length - 1; i >= 0; i--) {
            if (list[i] == id) {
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
