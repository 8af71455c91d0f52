package com.vorx.ams.session;

import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletProxy;
import com.vorx.midp.lcdui.LcduiAccess;
import javax.microedition.lcdui.Display;

/**
 * Which MIDlet's display is shown: the foreground MIDlet (state 7 once shown), the choice of
 * the next one, the hand-over of the screen between displays, and the task manager brought
 * to the front. Guarded by the scheduler lock.
 */
final class Foreground implements MIDletLifecycleState {
    /** The MIDlet whose display is shown. */
    static MIDletProxy current;
    /** The application MIDlet to bring back to the front. */
    static MIDletProxy last;
    /** The MIDlet displaced when the task manager came to the front; taken once. */
    static MIDletProxy returnTo;
    /** The MIDlet that was shown when the program went to the background. */
    static MIDletProxy backgrounded;

    private Foreground() {
    }

    /**
     * Makes proxy the foreground MIDlet and hands the screen from the old one's display. The
     * hand-over changes only the displays' state (the LCDUI lock comes after the scheduler's
     * lock); each display's event thread tells its screen, outside every lock.
     */
    static void set(MIDletProxy proxy) {
        synchronized (Scheduler.lock) {
            if (proxy != null && proxy != Session.taskManagerProxy) {
                last = proxy;
            }
            if (proxy == current) {
                return;
            }
            MIDletProxy old = current;
            if (old != null && old.getState() == ACTIVE_BACKGROUND) {
                old.setState(ACTIVE);
            }
            current = proxy;
            Scheduler.record("foreground " + proxy);
            LcduiAccess.lcdui().displaySwitch(old == null ? null : old.getDisplay(),
                    proxy == null ? null : proxy.getDisplay());
            if (proxy != null && proxy.getState() == ACTIVE) {
                show(proxy);
            }
            Scheduler.lock.notifyAll();
        }
    }

    /**
     * A pass of the loop while the program runs in front: a task manager that only lists
     * the tasks steps aside for an active MIDlet, and a new foreground is chosen when there
     * is none, when the one in front is no longer shown, or when an error dialogue waits.
     */
    static void keepShown() {
        MIDletProxy taskManager = Session.taskManagerProxy;
        if (current == taskManager && Session.taskManager.isListShown()
                && RunningTable.anyApplicationIn(ACTIVE)) {
            taskManager.requestState(PAUSE_REQUESTED);
        }
        if (current == null || (current.getState() != ACTIVE_BACKGROUND && current != last)
                || (current != taskManager
                    && !current.getClassName().equals(Scheduler.DIALOGUE)
                    && waitingDialogue() != null)) {
            set(choose());
        } else if (current.getState() == ACTIVE) {
            show(current);
        }
    }

    /** A pass of the loop out of the front: nothing is shown, the application is kept. */
    static void leave() {
        if (current != null) {
            last = current == Session.taskManagerProxy ? null : current;
            current = null;
        }
    }

    private static MIDletProxy choose() {
        MIDletProxy taskManager = Session.taskManagerProxy;
        if (taskManager != null && taskManager.getState() >= ACTIVE
                && taskManager.getState() != DESTROYED) {
            return taskManager;
        }
        MIDletProxy dialogue = waitingDialogue();
        if (dialogue != null) {
            return dialogue;
        }
        if (last != null) {
            return last;
        }
        if (returnTo != null) {
            MIDletProxy r = returnTo;
            returnTo = null;
            return r;
        }
        if (current != null && current.getState() == ACTIVE && current.wantsForeground) {
            return current;
        }
        for (int i = RunningTable.count() - 1; i >= 1; i--) {
            MIDletProxy proxy = RunningTable.at(i);
            if (proxy.getState() == ACTIVE && proxy.wantsForeground) {
                return proxy;
            }
        }
        if (current != null && current.getState() == ACTIVE) {
            return current;
        }
        for (int i = 1; i < RunningTable.count(); i++) {
            if (RunningTable.at(i).getState() == ACTIVE) {
                return RunningTable.at(i);
            }
        }
        return null;
    }

    /**
     * The first error dialogue that is active and wants the foreground, or null. It comes
     * before every MIDlet but the task manager: it reports over the running session, not once
     * the MIDlet in front (which wants the foreground as well) has gone.
     */
    private static MIDletProxy waitingDialogue() {
        for (int i = 1; i < RunningTable.count(); i++) {
            MIDletProxy proxy = RunningTable.at(i);
            if (proxy.getClassName().equals(Scheduler.DIALOGUE) && proxy.getState() == ACTIVE
                    && proxy.wantsForeground) {
                return proxy;
            }
        }
        return null;
    }

    private static void show(MIDletProxy proxy) {
        proxy.setState(ACTIVE_BACKGROUND);
        Scheduler.record("shown " + proxy);
    }

    /** Brings the task manager to the front: it shows its most urgent screen. */
    static void showTaskManager() {
        synchronized (Scheduler.lock) {
            MIDletProxy taskManager = Session.taskManagerProxy;
            if (taskManager == null) {
                return;
            }
            if (current != taskManager) {
                returnTo = current;
            }
            Session.taskManager.startApp();
            if (taskManager.getState() < ACTIVE) {
                taskManager.setState(ACTIVE);
            }
            set(taskManager);
        }
    }

    /**
     * Display's MIDlet wants the foreground (true) or the background: a shown foreground
     * that does not want it any more becomes merely active, and the loop chooses again.
     */
    static void request(Display display, boolean wanted) {
        synchronized (Scheduler.lock) {
            if (current == null) {
                return;
            }
            MIDletProxy owner = null;
            for (int i = 0; i < RunningTable.count(); i++) {
                if (RunningTable.at(i).getDisplay() == display) {
                    owner = RunningTable.at(i);
                    owner.wantsForeground = wanted;
                }
            }
            Scheduler.record((wanted ? "wants foreground " : "wants background ") + owner);
            if (!current.wantsForeground && current.getState() == ACTIVE_BACKGROUND
                    && (current == owner || wanted)) {
                current.setState(ACTIVE);
                if (last == current) {
                    last = null;
                }
                Scheduler.lock.notifyAll();
            }
        }
    }

    /**
     * Clears the references that name a MIDlet waiting to be brought to the front. The
     * MIDlets the background pauses keep theirs: they come back with the program.
     */
    static void forgetPending(MIDletProxy proxy) {
        if (RunLevels.inBackground) {
            return;
        }
        if (last == proxy) {
            last = null;
        }
        if (returnTo == proxy) {
            returnTo = null;
        }
    }

    /** Clears every reference to a MIDlet that leaves the table. */
    static void forget(MIDletProxy proxy) {
        if (current == proxy) {
            current = null;
        }
        forgetPending(proxy);
        if (backgrounded == proxy) {
            backgrounded = null;
        }
    }
}
