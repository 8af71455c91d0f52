package java.lang;

import com.vorx.midp.CallbackLane;
import com.vorx.midp.MIDletMap;

/**
 * A class-level thread. Its name, priority and number live in the kernel's thread record
 * (vmThread); the natives below reach that record.
 */
public class Thread implements Runnable {
    public static final int MIN_PRIORITY = 1;
    public static final int NORM_PRIORITY = 5;
    public static final int MAX_PRIORITY = 10;

    private Object vmThread;
    private Runnable target;

    public Thread() {
        init(null, null);
    }

    public Thread(Runnable target) {
        init(target, null);
    }

    public Thread(Runnable target, String name) {
        init(target, checkName(name));
    }

    public Thread(String name) {
        init(null, checkName(name));
    }

    private static String checkName(String name) {
        if (name == null) {
            throw new NullPointerException();
        }
        return name;
    }

    private void init(Runnable target, String name) {
        int priority = currentBasePriority();
        if (priority < MIN_PRIORITY || priority > MAX_PRIORITY) {
            priority = NORM_PRIORITY;
        }
        int scheduled = scheduledPriority(priority);
        this.target = target;
        createRecord(target != null ? (Object) target : this, scheduled);
        Thread creator = currentThread();
        int reported = creator == null ? priority : creator.getPriority();
        if (reported != scheduled && reported >= MIN_PRIORITY && reported <= MAX_PRIORITY) {
            storePriority(reported, scheduled);
        }
        if (name != null) {
            storeName(name);
        }
    }

    public static native Thread currentThread();

    public static native void yield();

    public static void sleep(long millis) throws InterruptedException {
        if (millis < 0) {
            throw new IllegalArgumentException();
        }
        if (millis > Object.MAX_MILLIS) {
            millis = Object.MAX_MILLIS;
        }
        sleepMicros(millis * 1000);
        if (takeInterrupt()) {
            throw new InterruptedException();
        }
    }

    public void start() {
        synchronized (this) {
            startRecord();
        }
    }

    public void run() {
        if (target != null) {
            target.run();
        }
    }

    public void interrupt() {
        interruptRecord();
    }

    public final native boolean isAlive();

    public final void setPriority(int newPriority) {
        if (newPriority < MIN_PRIORITY || newPriority > MAX_PRIORITY) {
            throw new IllegalArgumentException();
        }
        int scheduled = scheduledPriority(newPriority);
        Object lanes = CallbackLane.alterLock(this);
        if (lanes == null) {
            storePriority(newPriority, scheduled);
            return;
        }
        synchronized (lanes) {
            // a listener worker: changed only by its call or that call's task
            if (CallbackLane.mayAlter(this)) {
                storePriority(newPriority, scheduled);
            }
        }
    }

    /**
     * The priority the scheduler gives a thread set to priority: a MIDlet's code runs at most
     * at the normal priority, which the platform's own threads have, so that no suite thread
     * keeps them (the End key, the platform's stop) from running; getPriority still answers
     * what was set.
     */
    private static int scheduledPriority(int priority) {
        MIDletMap task = MIDletMap.getCurrent();
        if (task != null && (task.trustflags & 1) == 0 && priority > NORM_PRIORITY) {
            return NORM_PRIORITY;
        }
        return priority;
    }

    public final native int getPriority();

    public final String getName() {
        String name = storedName();
        if (name == null) {
            name = "Thread-" + threadNumber();
            storeName(name);
        }
        return name;
    }

    public static native int activeCount();

    public final void join() throws InterruptedException {
        joinRecord();
        if (takeInterrupt()) {
            throw new InterruptedException();
        }
    }

    public String toString() {
        return "Thread[" + getName() + "," + getPriority() + ",]";
    }

    /** Tests and clears the running thread's interrupt flag. */
    static native boolean takeInterrupt();

    /**
     * The running thread's own priority, without what priority inheritance lends it (0 when
     * only the native thread runs).
     */
    private static native int currentBasePriority();

    /**
     * Makes and fills this thread's record with toRun as the object to run, gives it the
     * priority and registers it in the thread table (java.lang.Error when the table is full).
     */
    private native void createRecord(Object toRun, int priority);

    /** Starts the thread; IllegalThreadStateException when it was started before. */
    private native void startRecord();

    private native void interruptRecord();

    /** Waits without time-out until the thread has ended. */
    private native void joinRecord();

    /** Stores the priority that getPriority reports and the one the scheduler uses. */
    private native void storePriority(int reported, int scheduled);

    private native String storedName();

    private native void storeName(String name);

    private native int threadNumber();

    private static native void sleepMicros(long micros);
}
