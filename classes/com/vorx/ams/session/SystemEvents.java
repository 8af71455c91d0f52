package com.vorx.ams.session;

import com.vorx.ams.CommandState;
import com.vorx.ams.Main;
import com.vorx.midp.EndKeyCounter;
import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletProxy;
import com.vorx.midp.ScreenRotation;
import com.vorx.midp.lcdui.LcduiAccess;
import javax.microedition.lcdui.Display;

/**
 * The system events the event pump and the MIDP event thread hand to the scheduler: the end
 * key, the task-manager keys and screen rotation.
 */
final class SystemEvents implements MIDletLifecycleState {
    /** The MIDlet that one end-key press asked to end. */
    static MIDletProxy endKeyTarget;
    /** The running MIDlet that handles the end key itself, or null. */
    static volatile EndKeyHandler endKeyHandler;

    private SystemEvents() {
    }

    /**
     * The end key was released. Before a session it ends the program; in a session the
     * manager in front handles it itself, and for a suite's MIDlet the first press lets the
     * task manager ask, the second ends it.
     */
    static void endKey() {
        synchronized (Scheduler.lock) {
            Scheduler.record("end key");
            if (Session.state == Session.INITIAL && RunningSuite.current != null
                    && Main.state != null) {
                Session.setNextCommand(CommandState.IDLE);
                Main.shutdown();
                return;
            }
            MIDletProxy foreground = Foreground.current;
            if (Session.state != Session.RUNNING) {
                return;
            }
            if (foreground == null) {
                // Nothing is shown to ask over (a startApp that has not returned): the key
                // ends the suite's MIDlet, which is abandoned if it does not end in time.
                MIDletProxy first = RunningTable.firstApplication();
                if (first != null) {
                    RunningTable.end(first);
                }
                return;
            }
            MIDletProxy concerned = foreground == Session.taskManagerProxy
                    ? RunningTable.firstApplication() : foreground;
            if (concerned == null) {
                return;
            }
            final EndKeyHandler manager = endKeyHandler;
            if (manager != null && concerned == foreground && concerned.getMIDlet() == manager) {
                // The manager walks up its folders and at the top ends the runtime.
                manager.getDisplay().callSerially(new Runnable() {
                    public void run() {
                        manager.handleEndKey();
                    }
                });
                return;
            }
            EndKeyCounter counter = concerned.getEndKeyCounter();
            counter.count++;
            if (counter.count > 1) {
                RunningTable.end(concerned);
            } else {
                endKeyTarget = concerned;
            }
            Scheduler.lock.notifyAll();
        }
    }

    /**
     * A pass of the loop while a MIDlet is shown: the end key's target is ended when it was
     * asked to end already, else the task manager asks the user. False without a target.
     */
    static boolean followEndKey() {
        MIDletProxy target = endKeyTarget;
        if (target == null) {
            return false;
        }
        if (target.getState() == DESTROYING) {
            endKeyTarget = null;
            RunningTable.end(target);
        } else if (target.getState() != DESTROYED) {
            Session.taskManager.askEndMidlet(target);
            if (Session.taskManager.showing()) {
                Foreground.showTaskManager();
            }
        } else {
            endKeyTarget = null;
        }
        return true;
    }

    static void taskManagerShow() {
        synchronized (Scheduler.lock) {
            Scheduler.record("task manager");
            if (Session.taskManager != null) {
                Session.taskManager.showKey();
                if (Session.taskManager.showing()) {
                    Foreground.showTaskManager();
                }
            }
        }
    }

    static void taskManagerNext() {
        synchronized (Scheduler.lock) {
            Scheduler.record("next task");
            if (Session.taskManager != null) {
                Session.taskManager.nextKey();
            }
        }
    }

    static void taskManagerPrevious() {
        synchronized (Scheduler.lock) {
            Scheduler.record("previous task");
            if (Session.taskManager != null) {
                Session.taskManager.previousKey();
            }
        }
    }

    /**
     * A rotation event (quarter turns 0..3): the rotation is stored, applied and every
     * display asked to rotate. False when it could not be applied: a value out of range
     * changes nothing; without a foreground MIDlet the rotation stays stored only.
     */
    static boolean rotate(int quarterTurns) {
        MIDletProxy[] all;
        synchronized (Scheduler.lock) {
            try {
                if (quarterTurns == ScreenRotation.get()) {
                    return true;
                }
                ScreenRotation.set(quarterTurns);
                Scheduler.record("rotation " + quarterTurns);
                if (Foreground.current == null) {
                    return false;
                }
                ScreenRotation.apply();
                all = RunningTable.snapshot();
            } catch (RuntimeException e) {
                return false;
            }
        }
        for (int i = 0; i < all.length; i++) {
            Display display = all[i].getDisplay();
            if (display != null) {
                LcduiAccess.lcdui().displayRequestScreenRotation(display);
            }
        }
        return true;
    }
}
