package com.vorx.midp;

/** The count of end-key releases the scheduler keeps for one MIDlet. */
public final class EndKeyCounter {
    public int count;
}
