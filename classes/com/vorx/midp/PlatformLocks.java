package com.vorx.midp;

import com.vorx.ams.session.Scheduler;
import com.vorx.midp.lcdui.LcduiAccess;

/**
 * The checks of the platform's lock rules where they can be made: no lock another platform
 * path waits for is held where the suite's code is about to run, and the LCDUI lock is not
 * held where the scheduler's lock is taken (the scheduler's comes first). A broken rule is
 * the platform's fault and fails loudly. docs/threads.md has the order and the table of the
 * places the suite's code runs.
 */
public final class PlatformLocks {
    private PlatformLocks() {
    }

    /** The suite's code runs next: neither the scheduler's lock nor the LCDUI lock is held. */
    public static void checkSuiteCall() {
        checkNotHeld(Scheduler.lock, "the scheduler lock");
        checkSchedulerEntry();
    }

    /** The scheduler's lock is taken next: the LCDUI lock, which comes after it, is not held. */
    public static void checkSchedulerEntry() {
        LcduiAccess lcdui = LcduiAccess.lcdui();
        if (lcdui != null) {
            checkNotHeld(lcdui.getLcduiLock(), "the LCDUI lock");
        }
    }

    private static void checkNotHeld(Object lock, String name) {
        if (heldByCurrentThread(lock)) {
            throw new IllegalStateException(name + " is held where it must not be");
        }
    }

    /** Whether the calling thread holds the object's monitor (false for null). */
    static native boolean heldByCurrentThread(Object lock);
}
