package com.vorx.midp;

import java.util.Vector;

/**
 * The calls of one source (a message connection, a player, a file-system listener) into a
 * suite's code, run off the platform's threads. The calls of a lane run one after another in
 * the order they were posted, each as the task the lane belongs to; lanes never wait for one
 * another. A worker thread runs one call at a time, then puts its lane behind the others that
 * have work and takes the first of them. There are always at least as many workers between
 * calls as lanes waiting: a post that makes the waiting lanes outnumber them starts a worker.
 * A worker ends as soon as no lane waits. So a call that blocks, waits or spins holds its own
 * lane and the worker it runs on, nothing else; a lane holds nothing once its calls ran, and
 * no thread stays for a source that closed.
 *
 * When no thread can be started (the thread table is full), the lane waits for the next
 * worker that comes free, or for the next post.
 */
public final class CallbackLane {
    /** The lanes' own lock, a leaf: nothing else is taken under it, no call runs under it. */
    private static final Object LOCK = new Object();
    private static CallbackLane readyHead;
    private static CallbackLane readyTail;
    /** Lanes in the ready list; workers alive, and those of them inside a call. */
    private static int ready;
    private static int workers;
    private static int busy;

    private final MIDletMap owner;
    private final Vector calls = new Vector(4);
    /** In the ready list or running a call. */
    private boolean scheduled;
    private CallbackLane nextReady;

    /** A lane whose calls run as the task (null: none). */
    public CallbackLane(MIDletMap owner) {
        this.owner = owner;
    }

    /** Queues the call behind the lane's earlier ones; never waits for a call to end. */
    public void post(Runnable call) {
        synchronized (LOCK) {
            calls.addElement(call);
            if (scheduled) {
                return;
            }
            scheduled = true;
            append(this);
            if (ready <= workers - busy) {
                // each worker between calls takes a waiting lane before it ends
                return;
            }
            workers++;
        }
        try {
            Worker worker = new Worker();
            worker.setPriority(Thread.NORM_PRIORITY);
            worker.start();
        } catch (Throwable noThread) {
            synchronized (LOCK) {
                workers--;
            }
        }
    }

    /** Workers alive now: the tests look at what stays. */
    public static int workers() {
        synchronized (LOCK) {
            return workers;
        }
    }

    private static void append(CallbackLane lane) {
        lane.nextReady = null;
        if (readyTail == null) {
            readyHead = lane;
        } else {
            readyTail.nextReady = lane;
        }
        readyTail = lane;
        ready++;
    }

    private static CallbackLane takeReady() {
        CallbackLane lane = readyHead;
        if (lane != null) {
            readyHead = lane.nextReady;
            if (readyHead == null) {
                readyTail = null;
            }
            lane.nextReady = null;
            ready--;
        }
        return lane;
    }

    private static final class Worker extends Thread {
        /** A call that runs this thread's body again (it is its current thread) gets nothing. */
        private boolean entered;

        public void run() {
            if (entered) {
                return;
            }
            entered = true;
            CallbackLane lane = null;
            for (;;) {
                Runnable call;
                synchronized (LOCK) {
                    if (lane != null) {
                        busy--;
                        if (lane.calls.isEmpty()) {
                            lane.scheduled = false;
                        } else {
                            append(lane);
                        }
                    }
                    lane = takeReady();
                    if (lane == null) {
                        workers--;
                        return;
                    }
                    call = (Runnable) lane.calls.elementAt(0);
                    lane.calls.removeElementAt(0);
                    busy++;
                }
                MIDletMap.setCurrent(lane.owner);
                try {
                    call.run();
                } catch (Throwable t) {
                    // a call's failure stays its own
                } finally {
                    // What the call did to its thread is not passed on to the next lane's.
                    MIDletMap.setCurrent(null);
                    setPriority(NORM_PRIORITY);
                    try {
                        // takes an interrupt the call left
                        Thread.sleep(0);
                    } catch (InterruptedException e) {
                        // taken
                    }
                }
            }
        }
    }
}
