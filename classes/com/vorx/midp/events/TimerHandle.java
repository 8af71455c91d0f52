package com.vorx.midp.events;

/** A scheduled event-loop timer as display code holds it. */
public final class TimerHandle {
    private final EventTimerEntry entry;
    private final EventTask task;

    TimerHandle(EventTimerEntry entry, EventTask task) {
        this.entry = entry;
        this.task = task;
    }

    /** Cancels the timer, then tells the task. */
    public void cancel() {
        entry.cancel();
        task.cancelled();
    }
}
