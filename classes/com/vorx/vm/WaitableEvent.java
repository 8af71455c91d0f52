package com.vorx.vm;

/**
 * The object through which a completion wakes one class thread: one waiter at a time
 * blocks on it with a time-out, and a signal (with an optional result word written first)
 * wakes it. A signal that comes before the wait is kept. The kernel makes events (pinned,
 * with their own lock); the fields follow its layout.
 */
public class WaitableEvent {
    private int pendingNext;
    private int pendingPrevious;
    private byte waiterPresent;
    private byte signalled;
    private byte inPendingList;
    private byte unused;
    private LockRecord lock;
    private int resultA;
    private int resultB;
    private int asyncState;
    private int completionWord;
    private int timeout;
    private byte[] stateBuffer;

    protected WaitableEvent() {
    }

    /** The running thread's own event, made on first use. */
    public static native WaitableEvent currentThreadEvent();

    /**
     * Waits until the event is signalled or micros have passed (0: no limit); answers 1 when
     * signalled, 0 on time-out, and leaves the event unsignalled. Not interruptible.
     * java.lang.Error when another thread already waits on the event.
     */
    public final native int waitFor(long micros);

    public final int waitForever() {
        return waitFor(0);
    }

    public final native void signal();

    /** Stores value as result B, then signals. */
    public final native void signalWithValue(int value);

    /** Stores value as result A, then signals. */
    public final native void signalWithValueA(int value);

    public final int resultA() {
        return resultA;
    }

    public final int resultB() {
        return resultB;
    }
}
