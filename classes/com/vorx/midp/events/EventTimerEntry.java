package com.vorx.midp.events;

/** One timer of a timed event loop: due tick, task and period in ticks (0: once). */
public final class EventTimerEntry {
    EventTimerEntry next;
    int due;
    EventTask task;
    int period;

    EventTimerEntry(EventTask task, long delayMillis, boolean repeat) {
        if (delayMillis < 0) {
            throw new IllegalArgumentException();
        }
        int ticks = ticksFor(delayMillis);
        this.task = task;
        due = TimedEventLoop.currentTick() + ticks;
        period = repeat ? ticks : 0;
    }

    /** Milliseconds as ticks of 65.536 ms: delay >> 6, at least 1. */
    static int ticksFor(long delayMillis) {
        long ticks = delayMillis >> 6;
        if (ticks < 1) {
            return 1;
        }
        return ticks > 0x3FFFFFFF ? 0x3FFFFFFF : (int) ticks;
    }

    /** Runs the task; answers whether the entry stays (a periodic timer). */
    boolean fire() {
        EventTask t = task;
        if (t == null) {
            return false;
        }
        t.run();
        if (period != 0) {
            due = TimedEventLoop.currentTick() + period;
            return true;
        }
        return false;
    }

    void cancel() {
        task = null;
        period = 0;
    }
}
