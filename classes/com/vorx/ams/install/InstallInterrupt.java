package com.vorx.ams.install;

import com.vorx.vm.RunStates;
import com.vorx.vm.VMStartup;
import com.vorx.vm.WaitableEvent;

/**
 * Breaks off the installs made without the manager's screens (the command line's, those a
 * second instance hands over) when the platform asks the class side to stop (SIGINT,
 * SIGTERM, the window closed): the install in progress is cancelled at once, its blocked
 * download closed and its files deleted, and none starts after. The install then fails as
 * interrupted.
 */
public final class InstallInterrupt implements Runnable {
    private static boolean watching;
    private static volatile boolean stopped;

    private InstallInterrupt() {
    }

    /** Starts listening for the stop request, once per class side. */
    public static synchronized void watch() {
        if (!watching) {
            watching = true;
            new Thread(new InstallInterrupt()).start();
        }
    }

    /** Whether the platform asked the class side to stop (once watching). */
    public static boolean stopped() {
        return stopped;
    }

    /** Whether the platform has asked the class side to stop, watched or not. */
    public static boolean stopRequested() {
        return stopped || VMStartup.getRunStateEvent().resultB() == RunStates.STOPPED;
    }

    public void run() {
        WaitableEvent requests = VMStartup.getRunStateEvent();
        while (requests.resultB() != RunStates.STOPPED) {
            requests.waitForever();
        }
        stopped = true;
        Installer.getInstance().cancel();
    }
}
