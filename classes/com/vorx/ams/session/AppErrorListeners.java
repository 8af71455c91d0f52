package com.vorx.ams.session;

/**
 * Where exceptions of application callbacks and event handlers go: they are printed and
 * recorded in the scheduler's trace, and never reach the loop that made the call.
 */
public final class AppErrorListeners {
    private AppErrorListeners() {
    }

    public static void notifyCallbackError(Throwable error, Object listener, Object source) {
        Scheduler.record("callback error " + error);
        error.printStackTrace();
    }

    public static void notifyEventError(Throwable error, Object source) {
        Scheduler.record("event error " + error);
        error.printStackTrace();
    }
}
