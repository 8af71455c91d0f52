package com.vorx.midp;

import java.util.Hashtable;
import java.util.Vector;

/**
 * The calls of one source (a message connection, a player, a file-system listener) into a
 * suite's code, run off the platform's threads. The calls of a lane run one after another in
 * the order they were posted, each as the task the lane belongs to; lanes never wait for one
 * another. A worker thread runs one call at a time, then puts its lane behind the others that
 * have work and takes the first of them that may run. There are always at least as many
 * workers between calls as lanes waiting that may run (below MAX_WORKERS): a post that makes
 * those lanes outnumber them starts a worker.
 * A worker ends as soon as no lane waits. So a call that blocks, waits or spins holds its own
 * lane and the worker it runs on, nothing else; a lane holds nothing once its calls ran, and
 * no thread stays for a source that closed.
 *
 * What the lanes may take of the thread table is bounded: at most TASK_CALLS calls of one task
 * run at once (its other lanes wait for one of them to return, never another task's lanes), and
 * at most MAX_WORKERS workers live, so one suite's blocked listeners leave threads to the
 * platform, to the suites' own threads and to the other suites' lanes. A worker runs each call
 * as the call's task; only that task (or the call itself) can interrupt it meanwhile, so a task
 * that kept the worker's Thread reaches no other task's call.
 *
 * When no thread can be started (the thread table is full), the lane waits for the next
 * worker that comes free, or for the next post, of any lane.
 */
public final class CallbackLane {
    /** The lanes' own lock, a leaf: nothing else is taken under it, no call runs under it. */
    private static final Object LOCK = new Object();
    /** Workers alive at most: half the thread table. */
    static final int MAX_WORKERS = 32;
    /** Calls of one task (or of the lanes without a task) running at once at most. */
    static final int TASK_CALLS = 8;
    /** The key of the lanes without a task in the running counts. */
    private static final Object NO_TASK = new Object();
    private static CallbackLane readyHead;
    private static CallbackLane readyTail;
    /** Lanes in the ready list; workers alive, and those of them inside a call. */
    private static int ready;
    private static int workers;
    private static int busy;
    /** Calls running, by task (int[1] each; a task leaves when its count drops to 0). */
    private static final Hashtable running = new Hashtable(8);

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
            if (!scheduled) {
                scheduled = true;
                append(this);
            }
            // Every post looks again: one made while no thread could start left its lane
            // waiting with no worker to come.
            if (workers >= MAX_WORKERS || runnable() <= workers - busy) {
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

    private static Object key(MIDletMap task) {
        return task == null ? NO_TASK : (Object) task;
    }

    private static boolean mayRun(CallbackLane lane) {
        int[] count = (int[]) running.get(key(lane.owner));
        return count == null || count[0] < TASK_CALLS;
    }

    /** Lanes in the ready list whose task may run one more call. */
    private static int runnable() {
        int n = 0;
        for (CallbackLane lane = readyHead; lane != null; lane = lane.nextReady) {
            if (mayRun(lane)) {
                n++;
            }
        }
        return n;
    }

    /** Takes the first ready lane whose task may run one more call, and counts the call. */
    private static CallbackLane takeReady() {
        CallbackLane before = null;
        for (CallbackLane lane = readyHead; lane != null; before = lane, lane = lane.nextReady) {
            if (!mayRun(lane)) {
                continue;
            }
            if (before == null) {
                readyHead = lane.nextReady;
            } else {
                before.nextReady = lane.nextReady;
            }
            if (readyTail == lane) {
                readyTail = before;
            }
            lane.nextReady = null;
            ready--;
            Object key = key(lane.owner);
            int[] count = (int[]) running.get(key);
            if (count == null) {
                running.put(key, new int[] {1});
            } else {
                count[0]++;
            }
            return lane;
        }
        return null;
    }

    private static void callEnded(CallbackLane lane) {
        Object key = key(lane.owner);
        int[] count = (int[]) running.get(key);
        if (--count[0] == 0) {
            running.remove(key);
        }
    }

    private static final class Worker extends Thread {
        /** A call that runs this thread's body again (it is its current thread) gets nothing. */
        private boolean entered;
        /** Under LOCK: inside a call, and the call's task. */
        private boolean inCall;
        private MIDletMap callTask;

        /** Only the call running, or its task, interrupts the worker. */
        public void interrupt() {
            if (Thread.currentThread() == this) {
                super.interrupt();
                return;
            }
            synchronized (LOCK) {
                if (inCall && MIDletMap.getCurrent() == callTask) {
                    super.interrupt();
                }
            }
        }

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
                        callEnded(lane);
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
                    inCall = true;
                    callTask = lane.owner;
                }
                MIDletMap.setCurrent(lane.owner);
                try {
                    call.run();
                } catch (Throwable t) {
                    // a call's failure stays its own
                } finally {
                    // What the call did to its thread is not passed on to the next lane's.
                    synchronized (LOCK) {
                        inCall = false;
                        callTask = null;
                    }
                    MIDletMap.setCurrent(null);
                    setPriority(NORM_PRIORITY);
                    try {
                        // takes an interrupt the call (or its task) left
                        Thread.sleep(0);
                    } catch (InterruptedException e) {
                        // taken
                    }
                }
            }
        }
    }
}
