package com.vorx.midp.events;

/** A task of an event-loop timer: it runs when due and hears when its timer is cancelled. */
public interface EventTask extends Runnable {
    void cancelled();
}
