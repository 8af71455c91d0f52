package com.vorx.ams.session;

import com.vorx.util.ThrowableText;

/**
 * Where exceptions of application callbacks and event handlers go: they are printed and
 * recorded in the scheduler's trace, and never reach the loop that made the call.
 */
public final class AppErrorListeners {
    private AppErrorListeners() {
    }

    public static void notifyCallbackError(Throwable error, Object listener, Object source) {
        Scheduler.record("callback error " + ThrowableText.of(error));
        ThrowableText.print(error);
    }

    public static void notifyEventError(Throwable error, Object source) {
        Scheduler.record("event error " + ThrowableText.of(error));
        ThrowableText.print(error);
    }
}
