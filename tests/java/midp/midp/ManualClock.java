package midp;

/**
 * The platform clock's manual mode: the clocks stand still until advanceMicros moves them,
 * and every timed wait follows them. A test yields until the other threads have done their
 * part instead of waiting for time.
 */
public final class ManualClock {
    /** One event-loop tick in microseconds. */
    public static final int TICK = 65536;

    private ManualClock() {
    }

    /** Manual time from 0: the event loops' tick 0 starts now. */
    public static native void enter();

    public static native void advanceMicros(int micros);

    public static void advanceTicks(int ticks) {
        advanceMicros(ticks * TICK);
    }

    /** Back to real time. */
    public static native void leave();

    /** Lets every other thread run until it blocks. */
    public static void settle() {
        for (int i = 0; i < 200; i++) {
            Thread.yield();
        }
    }
}
