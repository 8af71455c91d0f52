package com.vorx.midp.lcdui;

import com.vorx.midp.events.EventTask;

/** A runnable run as an event-loop timer task. */
public final class DeferredRunnable implements EventTask {
    private final Runnable runnable;

    public DeferredRunnable(Runnable runnable) {
        this.runnable = runnable;
    }

    public void run() {
        runnable.run();
    }

    public void cancelled() {
    }
}
