package com.vorx.vm;

/**
 * The start-up object of the class side: the run-state hand-shake between the application
 * manager's scheduler and the platform. Run states: 0 stopped, 1 paused (in the
 * background), 3 running (in the foreground).
 */
public final class VMStartup {
    /** Signalled with each run state the platform requests, which it keeps as result B. */
    private static WaitableEvent runStateEvent;

    private VMStartup() {
    }

    /**
     * The event through which the platform's run-state requests arrive: result B holds the
     * state it requested last (0 stopped, 1 paused, 3 running). Whoever takes it listens to
     * the platform: a stop request then reaches the class side's threads instead of ending
     * the program at once.
     */
    public static WaitableEvent getRunStateEvent() {
        watchRunState();
        return runStateEvent;
    }

    /** Tells the kernel that class code listens to the run-state requests. */
    private static native void watchRunState();

    /**
     * Asks to move to a run state (RunStateAnswers): RUN_STATE_ALREADY_THERE when it is the
     * current one, RUN_STATE_REFUSED for a step up beyond what the platform requests, else
     * RUN_STATE_STARTED (the platform hears of it).
     */
    public static native int requestRunState(int state, int status);

    /** Makes the requested run state the current one, once the change is complete. */
    public static native void enterRunState(int state, int status);
}
