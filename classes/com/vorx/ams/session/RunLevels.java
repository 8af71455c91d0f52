package com.vorx.ams.session;

import com.vorx.ams.CommandState;
import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletProxy;
import com.vorx.midp.lcdui.LcduiAccess;
import com.vorx.vm.RunStateAnswers;
import com.vorx.vm.RunStates;
import com.vorx.vm.VMStartup;

/**
 * The run levels of a session (stopped, in the background, running in front): the level the
 * platform or the task manager requests, the kernel's hand-shake that grants it, what each
 * change does to the application MIDlets, and the report once the MIDlets reached it.
 * Guarded by the scheduler lock.
 */
final class RunLevels implements MIDletLifecycleState {
    /** The level the session is at. */
    static int current;
    /** The level the loop is to reach. */
    static int requested;
    /** The last level reported to the kernel. */
    static int applied;
    /** 1 when the requested level came from the platform. */
    private static int fromPlatform;
    /** Set while the application MIDlets are paused for the background. */
    static boolean inBackground;

    private RunLevels() {
    }

    /** The run level the platform requests now. */
    static int platformLevel() {
        return VMStartup.getRunStateEvent().resultB();
    }

    /** A session's MIDlets are made: it begins in the background, asking for the front. */
    static void beginSession() {
        applied = RunStates.PAUSED;
        current = RunStates.PAUSED;
        requested = RunStates.RUNNING;
    }

    /** The level to reach, from the event queue (fromPlatform 1) or the task manager. */
    static void request(int level, int platform) {
        synchronized (Scheduler.lock) {
            requested = level;
            fromPlatform = platform;
            Scheduler.record("run level request " + level);
            Scheduler.lock.notifyAll();
        }
    }

    /**
     * A pass of the loop: asks the kernel for the requested level until it starts, is there
     * already or is refused for a lower one the platform wants, then applies the change.
     */
    static void follow() {
        if (current == RunStates.STOPPED) {
            requested = RunStates.STOPPED;
        }
        while (current != requested) {
            int answer = VMStartup.requestRunState(requested, 0);
            if (answer == RunStateAnswers.RUN_STATE_STARTED) {
                break;
            }
            if (answer == RunStateAnswers.RUN_STATE_ALREADY_THERE) {
                applied = requested;
                break;
            }
            if (answer == RunStateAnswers.RUN_STATE_REFUSED) {
                // The platform's own request is lower. Its event may still carry an older
                // value; stepping down each time keeps the hand-shake from going round.
                int platform = platformLevel();
                if (platform >= requested) {
                    platform = requested == RunStates.RUNNING
                            ? RunStates.PAUSED : RunStates.STOPPED;
                }
                requested = platform;
                fromPlatform = 1;
            }
        }
        if (current != requested) {
            if (requested == RunStates.STOPPED) {
                stopAll();
                Session.setNextCommand(CommandState.IDLE);
            } else if (requested == RunStates.PAUSED) {
                enterBackground();
            } else if (current == RunStates.PAUSED) {
                leaveBackground();
            }
            Scheduler.record("run level " + requested);
            current = requested;
        }
    }

    /** Whether a pass shows a MIDlet: in front, or reported in front and not leaving it. */
    static boolean inFront() {
        return current == RunStates.RUNNING || (applied == RunStates.RUNNING && requested != 2);
    }

    /** Reports the level to the kernel once the MIDlets reached it (report, from a pass). */
    static void reportReached(int report) {
        if (applied != current && report == current) {
            applied = current;
            VMStartup.enterRunState(current, 0);
            Scheduler.record("entered " + current);
        }
    }

    /**
     * Pauses every application MIDlet for the background; once until left. The screen in
     * front is hidden first, here: class code is frozen once the MIDlets have paused, and
     * the window's deactivation may still wait behind the display's own work by then.
     */
    static void enterBackground() {
        synchronized (Scheduler.lock) {
            if (inBackground) {
                return;
            }
            inBackground = true;
            LcduiAccess.lcdui().displayHideForeground();
            for (int i = 1; i < RunningTable.count(); i++) {
                MIDletProxy proxy = RunningTable.at(i);
                int s = proxy.getState();
                proxy.savedState = s;
                if (s == START_REQUESTED || s == WAITING) {
                    proxy.setState(PAUSED);
                } else if (s == STARTING || s == ACTIVE || s == ACTIVE_BACKGROUND) {
                    proxy.requestState(PAUSE_REQUESTED);
                    if (s == ACTIVE_BACKGROUND) {
                        Foreground.backgrounded = proxy;
                    }
                }
            }
            Scheduler.record("background");
            Scheduler.lock.notifyAll();
        }
    }

    /** Resumes what the background paused. */
    static void leaveBackground() {
        synchronized (Scheduler.lock) {
            inBackground = false;
            if (Foreground.backgrounded != null) {
                Foreground.last = Foreground.backgrounded;
            }
            for (int i = 1; i < RunningTable.count(); i++) {
                MIDletProxy proxy = RunningTable.at(i);
                if (proxy.savedState >= START_REQUESTED && proxy.savedState <= WAITING) {
                    if (proxy.getState() == PAUSE_REQUESTED) {
                        proxy.requestState(ACTIVE);
                    } else {
                        proxy.requestState(START_REQUESTED);
                    }
                }
                Scheduler.lock.notifyAll();
            }
            Scheduler.record("foreground again");
        }
    }

    /** Cancels a pending permission question and asks every application MIDlet to end. */
    static void stopAll() {
        synchronized (Scheduler.lock) {
            if (PermissionPrompts.pending != null) {
                PermissionPrompts.pending.cancel();
            }
            for (int i = 1; i < RunningTable.count(); i++) {
                RunningTable.at(i).requestState(DESTROYING);
            }
            Scheduler.record("stop all");
            Scheduler.lock.notifyAll();
        }
    }
}
