package com.vorx.ams.session;

/**
 * A thread of the application manager's own work that runs beside a session, such as an
 * install a second instance handed over: what it does is the user's, asked for through the
 * manager, so the running suite's permissions do not apply to it. Suites cannot name this
 * class, so no thread of theirs is one.
 */
public class ManagerThread extends Thread {
    /** Whether the running thread is one of the manager's own. */
    static boolean running() {
        return Thread.currentThread() instanceof ManagerThread;
    }
}
