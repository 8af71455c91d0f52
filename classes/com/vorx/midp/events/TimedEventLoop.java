package com.vorx.midp.events;

import com.vorx.midp.NativeEventQueue;
import com.vorx.midp.PackedEvent;
import java.io.PrintStream;

/**
 * A loop that serves its own event queue, an unsorted list of timers and a wake-up flag
 * through which serial calls are requested. Time is counted in ticks of 65.536 ms (the
 * microsecond clock shifted right by 16, kept to 32 bits); ticks are compared only through
 * their wrap-around difference.
 */
public abstract class TimedEventLoop {
    /** Events handled in one pass at most, so timers and serial calls are served between. */
    private static final int EVENTS_PER_PASS = 10;
    private static final int FAR = 0x7FFFFFFF;

    boolean woken;
    protected final NativeEventQueue queue;
    private EventTimerEntry timers;
    public boolean active;
    int waitTicks;
    int deadline;

    protected TimedEventLoop() {
        queue = NativeEventQueue.create();
        deadline = currentTick() + FAR;
    }

    public NativeEventQueue getQueue() {
        return queue;
    }

    /** The current tick: microseconds of the monotonic clock >> 16, as 32 bits. */
    public static int currentTick() {
        return (int) (monotonicMicros() >> 16);
    }

    /** Sets the wake-up flag and wakes the loop, once until the loop clears the flag. */
    public void wakeUp() {
        if (!woken) {
            woken = true;
            queue.signal();
            Thread.yield();
        }
    }

    /** Wakes the loop; the flag takes the value only when it is clear. */
    public void wakeUpWith(boolean flag) {
        if (!woken) {
            woken = flag;
        }
        queue.signal();
        Thread.yield();
    }

    /** Schedules task after delay ms (rounded to ticks), repeating at that period. */
    public EventTimerEntry schedule(EventTask task, long delayMillis, boolean repeat) {
        EventTimerEntry entry;
        synchronized (this) {
            entry = new EventTimerEntry(task, delayMillis, repeat);
            entry.next = timers;
            timers = entry;
            if (entry.due - deadline >= 0) {
                return entry;
            }
            deadline = entry.due;
        }
        wakeUpWith(false);
        return entry;
    }

    /** Handles one event word of the queue. */
    protected abstract void handleEvent(int event);

    /** Runs the pending serial call, if any; only while the loop is active. */
    protected abstract void runSerialCall();

    /**
     * Runs what a wake-up asks for whether or not the loop is active: a display out of the
     * front still tells its screen that it was hidden.
     */
    protected void runNotifications() {
    }

    public void run(NativeEventQueue q) {
        for (;;) {
            waitTicks = 0;
            int now = currentTick();
            boolean due = deadline - now <= 0;
            for (;;) {
                if (due) {
                    runDueTimers(now);
                }
                for (int i = 0; i < EVENTS_PER_PASS; i++) {
                    int e = q.take();
                    if (e == PackedEvent.NO_EVENT) {
                        break;
                    }
                    handleEvent(e);
                }
                if (woken) {
                    woken = false;
                    runNotifications();
                    if (active) {
                        runSerialCall();
                    }
                }
                long micros = monotonicMicros();
                now = (int) (micros >> 16);
                int remaining = deadline - now;
                if (remaining <= 0) {
                    Thread.yield();
                    due = true;
                } else if ((woken || !q.isEmpty()) && active) {
                    Thread.yield();
                    due = false;
                } else {
                    waitTicks = timers == null ? 0 : remaining;
                    // Until the deadline's tick begins, so a wait that ends early does not
                    // make the next one last a whole tick too long.
                    q.waitForEvent(waitTicks == 0 ? 0 : ((long) waitTicks << 16) - (micros & 0xFFFF));
                    break;
                }
            }
        }
    }

    /** Runs the timers due at now; every other timer stays, in its order. */
    void runDueTimers(int now) {
        EventTimerEntry list;
        int nextDeadline = now + FAR;
        synchronized (this) {
            if (timers == null) {
                return;
            }
            deadline = nextDeadline;
            list = timers;
            timers = null;
        }
        EventTimerEntry keptHead = null;
        EventTimerEntry keptTail = null;
        while (list != null) {
            EventTimerEntry entry = list;
            list = entry.next;
            entry.next = null;
            boolean keep = true;
            if (entry.due - now <= 0) {
                keep = fireGuarded(entry);
            }
            if (keep) {
                if (entry.due - nextDeadline < 0) {
                    nextDeadline = entry.due;
                }
                if (keptTail == null) {
                    keptHead = entry;
                } else {
                    keptTail.next = entry;
                }
                keptTail = entry;
            }
        }
        synchronized (this) {
            if (deadline - nextDeadline > 0) {
                deadline = nextDeadline;
            }
            if (keptHead != null) {
                keptTail.next = timers;
                timers = keptHead;
            }
        }
    }

    /**
     * Fires entry; a task that throws is reported and the loop goes on: a one-shot timer
     * is dropped, a periodic one comes again after its period.
     */
    private static boolean fireGuarded(EventTimerEntry entry) {
        try {
            return entry.fire();
        } catch (Throwable t) {
            PrintStream out = System.out;
            out.println("Timer task " + entry.task + " threw " + t);
            t.printStackTrace();
            if (entry.period != 0 && entry.task != null) {
                entry.due = currentTick() + entry.period;
                return true;
            }
            return false;
        }
    }

    /** The monotonic clock in microseconds. */
    private static native long monotonicMicros();
}
