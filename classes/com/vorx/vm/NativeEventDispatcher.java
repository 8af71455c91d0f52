package com.vorx.vm;

/**
 * Hands native events to the listeners registered for their keys, on a thread of its own.
 *
 * Events come from the upcall queues: the VM's idle step calls deliver, which queues one
 * item per registration of the event's key; the dispatcher thread takes the items in order
 * and calls each listener's event method. A class thread can also send a request to the
 * first listener of a key (waitFor) and block until the listener replies with a value or a
 * throwable.
 *
 * deliver runs on the native thread, which must never block: it only try-enters the
 * dispatcher's monitor and answers BUSY when a class thread holds it (or when the ring is
 * at its limit), and the event then stays in its upcall queue for the next idle step.
 * Class threads take the monitor normally.
 *
 * While the dispatcher's thread waits for items it is a service thread: a program whose
 * own threads have all ended ends, whatever listeners are registered.
 */
public final class NativeEventDispatcher implements Runnable {
    /** deliver's answers: queued for a listener, no listener for the key, try again later. */
    static final int TAKEN = 1;
    static final int DROPPED = 0;
    static final int BUSY = -1;

    private static final int MAX_RING = 2048;

    private static NativeEventDispatcher instance;

    // Registrations by key: buckets indexed by key & (length - 1), grown when the number of
    // insertions reaches five per bucket. Removals do not lower the count.
    private static NativeEventRegistration[] buckets;
    private static int insertions;

    // Reply slots of waiting requesters: their events, the replies and whether each came.
    private static WaitableEvent[] replyEvents = new WaitableEvent[8];
    private static Object[] replies = new Object[8];
    private static boolean[] replyDone = new boolean[8];
    private static int repliesInUse;

    private Object[] listeners = new Object[16];
    private NativeEventRegistration[] registrations = new NativeEventRegistration[16];
    private int registrationCount;
    private NativeEventItem[] ring = new NativeEventItem[16];
    private int write;
    private int read;
    private WaitableEvent event;
    private boolean readerWaiting;
    private Thread thread;
    private boolean running = true;

    private NativeEventDispatcher() {
    }

    public static synchronized NativeEventDispatcher getInstance() {
        if (instance == null) {
            instance = new NativeEventDispatcher();
        }
        return instance;
    }

    /** Starts the dispatcher's thread unless it runs already. */
    public static void dispatcherThread() {
        NativeEventDispatcher dispatcher = getInstance();
        synchronized (dispatcher) {
            if (dispatcher.thread == null) {
                dispatcher.thread = new Thread(dispatcher);
                dispatcher.thread.start();
            }
        }
    }

    /** Registers the listener for key and answers the number of registrations. */
    public int register(int key, NativeEventListener listener) {
        int count;
        synchronized (this) {
            int slot = freeSlot();
            listeners[slot] = listener;
            NativeEventRegistration registration = new NativeEventRegistration(key, slot);
            registrations[slot] = registration;
            insert(registration);
            count = ++registrationCount;
        }
        dispatcherThread();
        return count;
    }

    /** Removes the registration of key; items already queued for it are skipped. */
    public synchronized void unregister(int key) {
        if (buckets == null) {
            return;
        }
        int index = key & (buckets.length - 1);
        NativeEventRegistration previous = null;
        for (NativeEventRegistration r = buckets[index]; r != null; r = r.next) {
            if (r.key == key && r.secondKey == 0) {
                if (previous == null) {
                    buckets[index] = r.next;
                } else {
                    previous.next = r.next;
                }
                listeners[r.slot] = null;
                registrations[r.slot] = null;
                registrationCount--;
                return;
            }
            previous = r;
        }
    }

    /**
     * An event from the upcall queues, on the native thread: one item, holding a copy of
     * argument, for every registration of eventId. Answers TAKEN, DROPPED (no listener) or
     * BUSY (the event must be offered again later). The sender is not used.
     */
    static int deliver(int sender, int eventId, int subCode, Object argument) {
        NativeEventDispatcher dispatcher = instance;
        if (dispatcher == null || buckets == null) {
            return DROPPED;
        }
        if (!tryEnter(dispatcher)) {
            return BUSY;
        }
        try {
            return dispatcher.queueEvent(eventId, subCode, argument);
        } finally {
            exit(dispatcher);
        }
    }

    private int queueEvent(int eventId, int subCode, Object argument) {
        int matches = 0;
        for (NativeEventRegistration r = buckets[eventId & (buckets.length - 1)]; r != null; r = r.next) {
            if (r.key == eventId) {
                matches++;
            }
        }
        if (matches == 0) {
            return DROPPED;
        }
        if (!makeRoom(matches)) {
            return BUSY;
        }
        // Every item is made before the first is queued, so a failed allocation queues none.
        NativeEventItem[] items = new NativeEventItem[matches];
        int n = 0;
        for (NativeEventRegistration r = buckets[eventId & (buckets.length - 1)]; r != null; r = r.next) {
            if (r.key == eventId) {
                items[n++] = new NativeEventItem(subCode, deepCopy(argument), r, false);
            }
        }
        for (int i = 0; i < matches; i++) {
            put(items[i]);
        }
        return TAKEN;
    }

    /**
     * Sends a request to the first listener of key and waits for its reply: the value it
     * replied, or the copy of the throwable it replied, thrown here. reply is the reply
     * slot's object until the listener answers. A key nobody registered answers -1 at once.
     */
    public static int waitFor(int key, int x, Object y, Object reply) {
        NativeEventDispatcher dispatcher = getInstance();
        WaitableEvent own = WaitableEvent.currentThreadEvent();
        NativeEventItem item;
        synchronized (dispatcher) {
            NativeEventRegistration registration = dispatcher.find(key);
            if (registration == null) {
                return -1;
            }
            if (!dispatcher.makeRoom(1)) {
                throw new Error();
            }
            item = new NativeEventItem(x, deepCopy(y), registration, true);
            // Nothing after taking the slot allocates, so no failure can leave it taken.
            item.replySlot = takeReplySlot(own, reply);
            dispatcher.put(item);
        }
        dispatcherThread();
        int slot = item.replySlot;
        Object answer;
        while (true) {
            synchronized (dispatcher) {
                if (replyDone[slot]) {
                    answer = replies[slot];
                    replyEvents[slot] = null;
                    replies[slot] = null;
                    replyDone[slot] = false;
                    repliesInUse--;
                    break;
                }
            }
            // A reply between the test and this wait has signalled the event already.
            own.waitForever();
        }
        if (answer instanceof Throwable) {
            throwCopy((Throwable) answer);
        }
        return own.resultB();
    }

    public static void replyValue(int slot, int value) {
        NativeEventDispatcher dispatcher = getInstance();
        synchronized (dispatcher) {
            WaitableEvent requester = replyEvents[slot];
            if (requester == null) {
                return;
            }
            replyDone[slot] = true;
            requester.signalWithValue(value);
        }
    }

    public static void replyThrowable(int slot, Throwable throwable) {
        Object copy = deepCopy(throwable);
        NativeEventDispatcher dispatcher = getInstance();
        synchronized (dispatcher) {
            WaitableEvent requester = replyEvents[slot];
            if (requester == null) {
                return;
            }
            replies[slot] = copy;
            replyDone[slot] = true;
            requester.signal();
        }
    }

    /** The dispatcher thread: takes items and calls their listeners. */
    public void run() {
        event = WaitableEvent.currentThreadEvent();
        while (running) {
            NativeEventItem item = take();
            if (item == null) {
                continue;
            }
            NativeEventListener listener;
            synchronized (this) {
                NativeEventRegistration registration = item.registration;
                if (registrations[registration.slot] != registration) {
                    continue;
                }
                listener = (NativeEventListener) listeners[registration.slot];
            }
            try {
                if (item.hasReply()) {
                    listener.request(item);
                } else {
                    listener.event(item.key(), item.x(), item.y());
                }
            } catch (Throwable t) {
                if (item.hasReply()) {
                    try {
                        item.replyThrowable(t);
                    } catch (Throwable ignored) {
                    }
                }
            }
        }
    }

    private NativeEventItem take() {
        synchronized (this) {
            if (write != read) {
                return removeHead();
            }
            readerWaiting = true;
        }
        // Waiting for events does not keep the class side alive; handling one does.
        setServing(true);
        try {
            event.waitForever();
        } finally {
            setServing(false);
        }
        synchronized (this) {
            readerWaiting = false;
            return write != read ? removeHead() : null;
        }
    }

    private NativeEventItem removeHead() {
        NativeEventItem item = ring[read];
        ring[read] = null;
        read = (read + 1) & (ring.length - 1);
        return item;
    }

    private void put(NativeEventItem item) {
        ring[write] = item;
        write = (write + 1) & (ring.length - 1);
        if (readerWaiting && event != null) {
            event.signal();
        }
    }

    // Grows the ring so that n more items fit; false when that would pass its limit.
    private boolean makeRoom(int n) {
        int used = (write - read) & (ring.length - 1);
        int length = ring.length;
        while (used + n > length - 1) {
            length *= 2;
            if (length > MAX_RING) {
                return false;
            }
        }
        if (length != ring.length) {
            NativeEventItem[] grown = new NativeEventItem[length];
            for (int i = 0; i < used; i++) {
                grown[i] = ring[(read + i) & (ring.length - 1)];
            }
            ring = grown;
            read = 0;
            write = used;
        }
        return true;
    }

    private int freeSlot() {
        for (int i = 0; i < listeners.length; i++) {
            if (listeners[i] == null) {
                return i;
            }
        }
        int slot = listeners.length;
        Object[] moreListeners = new Object[slot * 2];
        NativeEventRegistration[] moreRegistrations = new NativeEventRegistration[slot * 2];
        System.arraycopy(listeners, 0, moreListeners, 0, slot);
        System.arraycopy(registrations, 0, moreRegistrations, 0, slot);
        listeners = moreListeners;
        registrations = moreRegistrations;
        return slot;
    }

    private NativeEventRegistration find(int key) {
        if (buckets == null) {
            return null;
        }
        for (NativeEventRegistration r = buckets[key & (buckets.length - 1)]; r != null; r = r.next) {
            if (r.key == key) {
                return r;
            }
        }
        return null;
    }

    private static void insert(NativeEventRegistration registration) {
        if (buckets == null) {
            buckets = new NativeEventRegistration[16];
        }
        insertions++;
        if (insertions / buckets.length >= 5) {
            NativeEventRegistration[] grown = new NativeEventRegistration[buckets.length * 2];
            for (int i = 0; i < buckets.length; i++) {
                NativeEventRegistration r = buckets[i];
                while (r != null) {
                    NativeEventRegistration next = r.next;
                    int index = r.key & (grown.length - 1);
                    r.next = grown[index];
                    grown[index] = r;
                    r = next;
                }
            }
            buckets = grown;
        }
        int index = registration.key & (buckets.length - 1);
        registration.next = buckets[index];
        buckets[index] = registration;
    }

    // Grows the slot arrays first when all are in use, so that it never fails after
    // claiming a slot.
    private static int takeReplySlot(WaitableEvent requester, Object reply) {
        if (repliesInUse == replyEvents.length) {
            int length = replyEvents.length;
            WaitableEvent[] events = new WaitableEvent[length * 2];
            Object[] objects = new Object[length * 2];
            boolean[] done = new boolean[length * 2];
            System.arraycopy(replyEvents, 0, events, 0, length);
            System.arraycopy(replies, 0, objects, 0, length);
            System.arraycopy(replyDone, 0, done, 0, length);
            replyEvents = events;
            replies = objects;
            replyDone = done;
        }
        for (int i = 0;; i++) {
            if (replyEvents[i] == null) {
                replyEvents[i] = requester;
                replies[i] = reply;
                replyDone[i] = false;
                repliesInUse++;
                return i;
            }
        }
    }

    private static void throwCopy(Throwable t) {
        if (t instanceof RuntimeException) {
            throw (RuntimeException) t;
        }
        if (t instanceof Error) {
            throw (Error) t;
        }
        throwChecked(t);
    }

    /** Throws any throwable, checked or not. */
    private static native void throwChecked(Throwable t);

    /** A copy of the object graph (kernel deep copy): strings, arrays and plain objects. */
    private static native Object deepCopy(Object object);

    /** Enters the monitor when it is free or held by the running thread; never blocks. */
    private static native boolean tryEnter(Object object);

    private static native void exit(Object object);

    /**
     * The running thread waits for work from outside (true), so the class side ends without
     * waiting for it once every other thread has ended; or it works again (false).
     */
    private static native void setServing(boolean serving);
}
