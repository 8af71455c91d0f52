package com.vorx.midp;

import com.vorx.vm.WaitableEvent;

/**
 * A ring of 256 packed event words (255 usable: one slot always stays free) that one class
 * thread drains and sleeps on. A full ring drops the event it is given.
 *
 * Every queue is pinned together with its ring, like every waitable event. A queue whose
 * data pointer is cached may be written by native code (the global queue, once registered):
 * all of its writers, native posters and class code alike, take one native lock, and its
 * reader orders its reads with memory barriers. A queue without the data pointer is written
 * and read by class code alone. Every put signals the queue after it published the word,
 * and a reader tests for events before it sleeps, so no wake-up is lost.
 */
public final class NativeEventQueue extends WaitableEvent {
    private int[] events;
    private int data;
    private int writeIndex;
    private int readIndex;

    private NativeEventQueue() {
    }

    /** A new empty queue, pinned with its ring. */
    public static native NativeEventQueue create();

    /** Makes native writes possible: caches the address of the ring's first element. */
    public native void cacheDataPointer();

    /** Registers the queue as the one that native code posts into (its data pointer cached). */
    public static native void registerWithNative(NativeEventQueue queue);

    /**
     * Ends native posting. It waits for a native post in progress, so that the class side
     * is the only writer afterwards.
     */
    public static native void unregisterFromNative();

    /** Puts event into q; a null queue is ignored. */
    public static void put(NativeEventQueue q, int event) {
        if (q != null) q.putDirect(event);
    }

    /** Puts event into this queue, or drops it when the queue is full. */
    public void putDirect(int event) {
        if (data != 0) {
            putShared(event);
            return;
        }
        int w = writeIndex;
        events[w] = event;
        int n = (w + 1) & PackedEvent.QUEUE_INDEX_MASK;
        if (n == readIndex) return;
        writeIndex = n;
        signal();
    }

    /** The put of a queue native code may write: under the writers' lock, then signals. */
    private native void putShared(int event);

    /** The oldest event, or -1 when the queue is empty. */
    public int take() {
        int r = readIndex;
        if (r == writeIndex) return PackedEvent.NO_EVENT;
        boolean shared = data != 0;
        // The slot is read after the index that published it, and given back only after.
        if (shared) orderMemory();
        int e = events[r];
        if (shared) orderMemory();
        readIndex = (r + 1) & PackedEvent.QUEUE_INDEX_MASK;
        return e;
    }

    public boolean isEmpty() {
        return readIndex == writeIndex;
    }

    /**
     * Answers true at once when events are pending; otherwise sleeps until a put signals the
     * queue or micros have passed (0: no limit) and answers whether it was signalled. A true
     * answer may still find the queue empty (a signal of events already taken).
     */
    public boolean waitForEvent(long micros) {
        if (!isEmpty()) return true;
        return waitFor(micros) != 0;
    }

    private static native void orderMemory();
}
