package com.vorx.midp;

import com.vorx.ams.session.Scheduler;
import harness.Check;
import harness.Test;

/**
 * Whether the calling thread holds a lock, in every state a lock word can be in: free, held
 * once (the thread in the word), re-entered and contended (a record), waited on, released
 * with its record kept, held by another thread; objects of the heap, string literals and
 * class objects of the image (their words in the side table); and the suite-call check that
 * stands on the answer.
 */
public class PlatformLocksTest implements Test {
    private final Object gate = new Object();
    private boolean taken;
    private boolean release;

    public void run() throws Throwable {
        Object lock = new Object();
        Check.that(!PlatformLocks.heldByCurrentThread(null), "null is no lock held");
        Check.that(!PlatformLocks.heldByCurrentThread(lock), "a free lock is not held");
        synchronized (lock) {
            Check.that(PlatformLocks.heldByCurrentThread(lock), "a lock held once");
            synchronized (lock) {
                Check.that(PlatformLocks.heldByCurrentThread(lock), "a lock re-entered");
            }
            Check.that(PlatformLocks.heldByCurrentThread(lock), "a lock left one level of two");
            lock.wait(1);
            Check.that(PlatformLocks.heldByCurrentThread(lock), "a lock taken back after a wait");
        }
        Check.that(!PlatformLocks.heldByCurrentThread(lock), "a record released for good");
        synchronized (lock) {
            Check.that(PlatformLocks.heldByCurrentThread(lock), "a record held again");
        }

        Object[] imageObjects = {"a literal of the image", PlatformLocks.class, Object.class};
        for (int i = 0; i < imageObjects.length; ++i) {
            Object o = imageObjects[i];
            Check.that(!PlatformLocks.heldByCurrentThread(o), "an image object not held " + i);
            synchronized (o) {
                Check.that(PlatformLocks.heldByCurrentThread(o), "an image object held " + i);
                synchronized (o) {
                    Check.that(PlatformLocks.heldByCurrentThread(o), "an image object re-entered " + i);
                }
            }
            Check.that(!PlatformLocks.heldByCurrentThread(o), "an image object released " + i);
        }

        // Held by another thread: not the caller's, whether thin or contended.
        final Object other = new Object();
        Thread holder = new Thread() {
            public void run() {
                synchronized (other) {
                    synchronized (gate) {
                        taken = true;
                        gate.notifyAll();
                        while (!release) {
                            try {
                                gate.wait();
                            } catch (InterruptedException e) {
                                return;
                            }
                        }
                    }
                }
            }
        };
        holder.start();
        synchronized (gate) {
            while (!taken) gate.wait();
            Check.that(!PlatformLocks.heldByCurrentThread(other), "a lock another thread holds");
            release = true;
            gate.notifyAll();
        }
        synchronized (other) {
            Check.that(PlatformLocks.heldByCurrentThread(other), "a lock handed over by its holder");
        }
        holder.join();
        Check.that(!PlatformLocks.heldByCurrentThread(other), "a lock handed over and left");

        // The check the suite calls go through, on the scheduler's lock.
        PlatformLocks.checkSuiteCall();
        String refused = "nothing";
        synchronized (Scheduler.lock) {
            try {
                PlatformLocks.checkSuiteCall();
            } catch (IllegalStateException e) {
                refused = e.getMessage();
            }
        }
        Check.equal("a suite call under the scheduler's lock", "the scheduler lock is held where it must not be",
                refused);
        PlatformLocks.checkSuiteCall();
    }
}
