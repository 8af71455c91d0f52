package com.vorx.midp;

import com.vorx.ams.session.Scheduler;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.midp.lcdui.LcduiAccess;
import javax.microedition.lcdui.Display;
import javax.microedition.midlet.MIDlet;
import javax.microedition.midlet.MIDletStateChangeException;

/**
 * The life-cycle state of one MIDlet and the worker thread that runs its startApp,
 * pauseApp and destroyApp. Every state change happens under the scheduler lock; the calls
 * into the MIDlet run outside it, one worker at a time.
 */
public final class MIDletProxy implements Runnable, MIDletLifecycleState {
    /** Bit n of the mask of a state: state n may follow it. */
    private static final int[] TRANSITIONS = {
        0x318, 0x24D, 0x219, 0x200, 0x229, 0x24B, 0x28B, 0x24B, 0x219, 0
    };
    /** The application manager's own suite, whose errors show no dialogue. */
    private static final String MANAGER_SUITE = "manager_";

    private static MIDletCaller caller;

    private int state;
    private SelectorEntry suiteEntry;
    private final EndKeyCounter endKeyCounter;
    private final MIDlet midlet;
    private final MIDletMap context;
    private final Display display;
    /** Set and cleared by the scheduler as the MIDlet's display asks for the foreground. */
    public boolean wantsForeground;
    /** The state the scheduler remembered when the program went to the background. */
    public int savedState;
    private Thread worker;
    private String suiteId;

    public MIDletProxy(MIDlet midlet, Display display) {
        this.midlet = midlet;
        this.display = display;
        endKeyCounter = new EndKeyCounter();
        wantsForeground = false;
        context = MIDletMap.getCurrent();
        state = WAITING;
        Scheduler.addMidlet(this);
    }

    /** Installed once by the MIDlet class. */
    public static void setCaller(MIDletCaller midletCaller) {
        if (caller == null) {
            caller = midletCaller;
        }
    }

    public String toString() {
        return getClassName();
    }

    public Display getDisplay() {
        return display;
    }

    public MIDlet getMIDlet() {
        return midlet;
    }

    public EndKeyCounter getEndKeyCounter() {
        return endKeyCounter;
    }

    public int getState() {
        return state;
    }

    public boolean isActiveState() {
        return state >= START_REQUESTED && state <= WAITING;
    }

    /**
     * Stores the state without checking the transition; the scheduler lock is held. A MIDlet
     * that leaves the active states no longer waits to be brought to the front.
     */
    public void setState(int newState) {
        if (newState == state) {
            return;
        }
        state = newState;
        if (!isActiveState()) {
            Scheduler.forgetPendingForeground(this);
        }
        if (newState == DESTROYED) {
            Scheduler.removeMidlet(this);
            endLanes();
        }
    }

    /**
     * The listener lanes of the MIDlet's task end with the task's last MIDlet: their calls
     * waiting go, and those that do not return give their workers' places back.
     */
    private void endLanes() {
        if (context == null) {
            return;
        }
        MIDletProxy[] left = Scheduler.midlets();
        for (int i = 0; i < left.length; i++) {
            if (left[i].context == context) {
                return;
            }
        }
        CallbackLane.taskEnded(context);
    }

    /** Takes the transition to newState when the current state allows it. */
    public boolean requestState(int newState) {
        synchronized (Scheduler.lock) {
            if (newState < 0 || newState > DESTROYED
                    || (TRANSITIONS[state] & (1 << newState)) == 0) {
                return false;
            }
            setState(newState);
            if (worker == null && needsWorker(newState)) {
                startWorker();
            }
            Scheduler.lock.notifyAll();
            return true;
        }
    }

    private static boolean needsWorker(int s) {
        return s == PAUSE_REQUESTED || s == DESTROYING || s == START_REQUESTED;
    }

    /**
     * Starts a worker for the next life-cycle call; the scheduler lock is held. The worker is
     * the caller's kind of thread: one the platform starts (the End key, the platform's stop)
     * keeps the platform's place in the scheduler while the MIDlet's call is brief, so a
     * suite's busy threads do not hold up its end; it carries the MIDlet's context only
     * during the call.
     */
    private void startWorker() {
        worker = new Thread(this);
        worker.start();
    }

    public void notifyDestroyed() {
        synchronized (Scheduler.lock) {
            if (state != DESTROYED) {
                setState(DESTROYED);
                Scheduler.lock.notifyAll();
            }
        }
    }

    /** The worker: one life-cycle call, then whatever was requested meanwhile. */
    public void run() {
        int s;
        synchronized (Scheduler.lock) {
            if (state == START_REQUESTED || state == PAUSE_REQUESTED) {
                state++;
            }
            s = state;
            if (s != STARTING && s != PAUSING && s != DESTROYING) {
                worker = null;
                return;
            }
        }
        int result;
        boolean error = false;
        PlatformLocks.checkSuiteCall();
        MIDletMap previous = MIDletMap.getCurrent();
        MIDletMap.setCurrent(context);
        try {
            if (s == STARTING) {
                result = ACTIVE;
                caller.startApp(midlet);
            } else if (s == PAUSING) {
                result = PAUSED;
                // The program's pause hides the screen in front first; when the display's
                // event thread is still busy in the MIDlet's code, its hide is told here.
                if (display != null && LcduiAccess.lcdui() != null) {
                    LcduiAccess.lcdui().displayDeliverNotifications(display);
                }
                caller.pauseApp(midlet);
            } else {
                result = DESTROYED;
                caller.destroyApp(midlet, true);
            }
        } catch (Throwable t) {
            if (s == DESTROYING) {
                result = DESTROYED;
            } else if (s == STARTING && t instanceof MIDletStateChangeException) {
                result = PAUSED;
            } else {
                result = DESTROYING;
                error = true;
                if (!MANAGER_SUITE.equals(suiteId)) {
                    Scheduler.reportLifecycleError(this, t);
                }
            }
        } finally {
            MIDletMap.setCurrent(previous);
        }
        synchronized (Scheduler.lock) {
            worker = null;
            if (!error && state != s) {
                if (needsWorker(state)) {
                    startWorker();
                }
                return;
            }
            requestState(result);
            if (result == ACTIVE && wantsForeground) {
                MIDletProxy front = Scheduler.getForeground();
                if (front != null && front != this && front.state == ACTIVE_BACKGROUND
                        && !front.wantsForeground) {
                    front.setState(ACTIVE);
                }
            }
        }
    }

    /**
     * The suite the MIDlet belongs to (its storage name): its database entry is the suite's
     * child of the MIDlet's class, whose name is the one the user knows it by.
     */
    public void setSuite(String id) {
        suiteId = id;
        SelectorEntry suite = id == null ? null : SelectorStream.findSuite(id);
        suiteEntry = suite == null ? null : SelectorStream.findChildByField(suite, getClassName());
    }

    public String getSuiteId() {
        return suiteId;
    }

    public String getClassName() {
        return midlet.getClass().getName();
    }

    public String getDisplayName() {
        return suiteEntry != null && suiteEntry.name != null ? suiteEntry.name : getClassName();
    }

    public int getEntryAttribute() {
        return 1;
    }
}
