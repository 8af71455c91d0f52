package com.vorx.midp;

import java.util.Hashtable;
import java.util.Vector;

/**
 * The calls of one source (a message connection, a player, a file-system listener) into a
 * suite's code, run off the platform's threads. The calls of a lane run one after another in
 * the order they were posted, each as the task the lane belongs to; lanes never wait for one
 * another. A worker thread runs one call at a time, then puts its lane behind the others that
 * have work and takes the first of them that may run. There are always at least as many
 * workers between calls as lanes waiting that may run (within MAX_WORKERS and MAX_THREADS): a
 * post that makes those lanes outnumber them starts a worker.
 * A worker ends as soon as no lane waits. So a call that blocks, waits or spins holds its own
 * lane and the worker it runs on, nothing else; a lane holds nothing once its calls ran, and
 * no thread stays for a source that closed.
 *
 * What the lanes may take of the thread table is bounded: at most TASK_CALLS calls of one task
 * run at once (its other lanes wait for one of them to return, never another task's lanes), and
 * at most MAX_WORKERS workers live, so one suite's blocked listeners leave threads to the
 * platform, to the suites' own threads and to the other suites' lanes. A worker runs each call
 * as the call's task, at the normal priority; only that task (or the call itself) can interrupt
 * it or change its priority meanwhile, so a task that kept the worker's Thread reaches no other
 * task's call.
 *
 * When a task ends (its MIDlet is destroyed) its lanes run nothing more: their waiting calls
 * and later posts are dropped, and its calls still running are written off: they leave the
 * counts above at once, so the other tasks' lanes get workers again, and each is interrupted;
 * its worker ends when the call returns. Written-off workers still hold their threads, so all
 * lane threads alive, written-off ones included, are at most MAX_THREADS: calls that never
 * return, of however many ended tasks, leave the rest of the thread table to the platform and
 * the suites' own threads.
 *
 * When no thread can be started (the thread table is full), the lane waits for the next
 * worker that comes free, or for the next post, of any lane.
 */
public final class CallbackLane {
    /** The lanes' own lock, a leaf: nothing else is taken under it, no call runs under it. */
    private static final Object LOCK = new Object();
    /** Workers serving live tasks at most: half the thread table. */
    static final int MAX_WORKERS = 32;
    /** Lane threads alive at most, written-off workers included: three quarters of the table. */
    static final int MAX_THREADS = 48;
    /** Calls of one task (or of the lanes without a task) running at once at most. */
    static final int TASK_CALLS = 8;
    /** The key of the lanes without a task in the running counts. */
    private static final Object NO_TASK = new Object();
    private static CallbackLane readyHead;
    private static CallbackLane readyTail;
    /**
     * Lanes in the ready list; workers serving live tasks, and those of them inside a call;
     * workers written off inside a call of an ended task, not yet returned.
     */
    private static int ready;
    private static int workers;
    private static int busy;
    private static int lingering;
    /** The workers inside a call of a live task. */
    private static final Vector calling = new Vector(MAX_WORKERS);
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
            if (owner != null && owner.lanesEnded) {
                return;
            }
            calls.addElement(call);
            if (!scheduled) {
                scheduled = true;
                append(this);
            }
            // Every post looks again: one made while no thread could start left its lane
            // waiting with no worker to come.
            if (!needsWorker()) {
                // each worker between calls takes a waiting lane before it ends
                return;
            }
            workers++;
        }
        startWorker();
    }

    /**
     * The task has ended: its lanes' waiting calls go, its later posts are dropped, and its
     * calls still running are written off and interrupted. Workers start for the other
     * tasks' lanes that waited for one.
     */
    public static void taskEnded(MIDletMap task) {
        int starts = 0;
        synchronized (LOCK) {
            if (task.lanesEnded) {
                return;
            }
            task.lanesEnded = true;
            CallbackLane before = null;
            for (CallbackLane lane = readyHead; lane != null; lane = lane.nextReady) {
                if (lane.owner != task) {
                    before = lane;
                    continue;
                }
                unlink(before, lane);
                lane.calls.removeAllElements();
                lane.scheduled = false;
            }
            for (int i = calling.size() - 1; i >= 0; i--) {
                Worker worker = (Worker) calling.elementAt(i);
                if (worker.lane.owner == task) {
                    calling.removeElementAt(i);
                    worker.writeOff();
                }
            }
            running.remove(task);
            while (needsWorker()) {
                workers++;
                starts++;
            }
        }
        for (; starts > 0; starts--) {
            startWorker();
        }
    }

    /**
     * Whether the running thread may interrupt thread or change its priority: a lane worker
     * only itself, or the task of the call it runs, so a task that kept the worker's Thread
     * from an earlier call reaches no later call's; any other thread, anyone.
     */
    public static boolean mayAlter(Thread thread) {
        return !(thread instanceof Worker) || thread == Thread.currentThread()
                || ((Worker) thread).reachedFrom();
    }

    /**
     * What to hold while asking mayAlter(thread) and then altering it: the lanes' lock for a
     * lane worker, so that its call cannot end between the two and its next call starts
     * clear of what the check let through; null for any other thread.
     */
    public static Object alterLock(Thread thread) {
        return thread instanceof Worker ? LOCK : null;
    }

    /** Lane threads alive now, written-off ones included: the tests look at what stays. */
    public static int workers() {
        synchronized (LOCK) {
            return workers + lingering;
        }
    }

    /** Whether a worker should start for the ready lanes; LOCK is held. */
    private static boolean needsWorker() {
        return workers < MAX_WORKERS && workers + lingering < MAX_THREADS
                && runnable() > workers - busy;
    }

    /** Starts a worker counted already. */
    private static void startWorker() {
        try {
            new Worker().start();
        } catch (Throwable noThread) {
            synchronized (LOCK) {
                workers--;
            }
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

    /** Takes the lane out of the ready list; before is the lane ahead of it (null: none). */
    private static void unlink(CallbackLane before, CallbackLane lane) {
        if (before == null) {
            readyHead = lane.nextReady;
        } else {
            before.nextReady = lane.nextReady;
        }
        if (readyTail == lane) {
            readyTail = before;
        }
        ready--;
    }

    /** Takes the first ready lane whose task may run one more call, and counts the call. */
    private static CallbackLane takeReady() {
        CallbackLane before = null;
        for (CallbackLane lane = readyHead; lane != null; before = lane, lane = lane.nextReady) {
            if (!mayRun(lane)) {
                continue;
            }
            unlink(before, lane);
            lane.nextReady = null;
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
        /** Under LOCK: inside a call, and the call's task and lane. */
        private boolean inCall;
        private MIDletMap callTask;
        private CallbackLane lane;
        /** Under LOCK: the call's task ended while it ran; the worker ends when it returns. */
        private boolean writtenOff;

        /** The call's task has ended: its counts go, its lane's calls too; LOCK is held. */
        void writeOff() {
            writtenOff = true;
            busy--;
            workers--;
            lingering++;
            callEnded(lane);
            lane.calls.removeAllElements();
            lane.scheduled = false;
            super.interrupt();
        }

        /** Only the call running, or its task, interrupts the worker. */
        public void interrupt() {
            synchronized (LOCK) {
                if (mayAlter(this)) {
                    super.interrupt();
                }
            }
        }

        /** Whether the running thread, another, runs as the task of the call this one runs. */
        boolean reachedFrom() {
            synchronized (LOCK) {
                return inCall && MIDletMap.getCurrent() == callTask;
            }
        }

        public void run() {
            if (entered) {
                return;
            }
            entered = true;
            for (;;) {
                // Neither the thread that started the worker nor the last call passes its
                // priority on; no other thread changes it between calls (mayAlter).
                setPriority(NORM_PRIORITY);
                Runnable call;
                synchronized (LOCK) {
                    if (writtenOff) {
                        lingering--;
                        return;
                    }
                    if (lane != null) {
                        calling.removeElement(this);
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
                    calling.addElement(this);
                    inCall = true;
                    callTask = lane.owner;
                }
                MIDletMap.setCurrent(callTask);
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
