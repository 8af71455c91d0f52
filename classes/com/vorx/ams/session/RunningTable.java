package com.vorx.ams.session;

import com.vorx.ams.CommandOutput;
import com.vorx.ams.Main;
import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletProxy;
import com.vorx.midp.lcdui.LcduiAccess;
import java.util.Hashtable;

/**
 * The table of running MIDlets: in a session the task manager at entry 0 and the suite's
 * MIDlets after it, in the order they registered; a removed entry's slot goes to the last
 * entry. Guarded by the scheduler lock.
 */
final class RunningTable implements MIDletLifecycleState {
    private static MIDletProxy[] entries = new MIDletProxy[5];
    private static int count;
    /** MIDlets added in sessions since the class side started; never counts down. */
    private static int added;
    /** Milliseconds a MIDlet asked to end has before it is abandoned. */
    static final int DESTROY_BOUND = 5000;
    /** When each MIDlet still ending was first seen asked to (Long ms), by proxy. */
    private static final Hashtable ending = new Hashtable(4);

    private RunningTable() {
    }

    /** A new table of five slots for a session. */
    static void reset() {
        entries = new MIDletProxy[5];
    }

    static int count() {
        return count;
    }

    static MIDletProxy at(int i) {
        return entries[i];
    }

    /** The suite's first MIDlet (entry 1), or null. */
    static MIDletProxy firstApplication() {
        return count > 1 ? entries[1] : null;
    }

    /** The registered MIDlets, in table order. */
    static MIDletProxy[] snapshot() {
        MIDletProxy[] all = new MIDletProxy[count];
        System.arraycopy(entries, 0, all, 0, count);
        return all;
    }

    /**
     * Registers a new MIDlet. In a session, a third MIDlet (the task manager and the suite's
     * first MIDlet are the first two) is refused unless the command state allows spawning;
     * the dialogue is exempt and gets a trusted display. A MIDlet of a session gets its
     * display's control (its event thread); outside a session whoever made it does that.
     */
    static void add(MIDletProxy proxy) {
        synchronized (Scheduler.lock) {
            String name = proxy.getClassName();
            boolean system = name.equals(Scheduler.TASK_MANAGER)
                    || name.equals(Scheduler.DIALOGUE);
            boolean inSession = RunningSuite.current != null;
            if (name.equals(Scheduler.DIALOGUE)) {
                if (proxy.getDisplay() != null) {
                    LcduiAccess.lcdui().displaySetMIDletTrusted(proxy.getDisplay(), true);
                }
            } else if (inSession && added >= 2
                    && (Main.state == null || !Main.state.allowSpawn)) {
                throw new SecurityException("Spawning a MIDlet not permitted");
            }
            if (inSession) {
                added++;
            }
            if (system || RunningSuite.isManagerSession()) {
                proxy.getEndKeyCounter().count = 1;
            }
            if (count == entries.length) {
                MIDletProxy[] larger = new MIDletProxy[count + 5];
                System.arraycopy(entries, 0, larger, 0, count);
                entries = larger;
            }
            entries[count++] = proxy;
            if (inSession && proxy.getDisplay() != null) {
                LcduiAccess.lcdui().displayControl(proxy.getDisplay(), true);
            }
            Scheduler.record("add " + proxy);
            Scheduler.lock.notifyAll();
        }
    }

    /**
     * Forgets a destroyed MIDlet and every reference the scheduler kept to it. Its display
     * keeps the screen and its event queue until another display takes them: the window may
     * be gone already when a stop request destroyed the MIDlet. The task manager in front
     * then shows what comes next.
     */
    static void remove(MIDletProxy proxy) {
        synchronized (Scheduler.lock) {
            Foreground.forget(proxy);
            if (SystemEvents.endKeyTarget == proxy) {
                SystemEvents.endKeyTarget = null;
            }
            for (int i = 0; i < count; i++) {
                if (entries[i] == proxy) {
                    entries[i] = entries[count - 1];
                    entries[--count] = null;
                    break;
                }
            }
            Scheduler.record("remove " + proxy);
            Scheduler.lock.notifyAll();
        }
        synchronized (Scheduler.lock) {
            if (Session.taskManagerProxy != null
                    && Foreground.current == Session.taskManagerProxy) {
                Session.taskManager.showNext(true);
            }
        }
    }

    /** Ends one MIDlet: a destroy request, or destroyed when one was made already. */
    static void end(MIDletProxy proxy) {
        synchronized (Scheduler.lock) {
            int s = proxy.getState();
            if (s == DESTROYED) {
                return;
            }
            if (s == DESTROYING) {
                proxy.setState(DESTROYED);
            } else {
                proxy.requestState(DESTROYING);
            }
            Scheduler.record("end " + proxy);
            Scheduler.lock.notifyAll();
        }
    }

    /** The registered MIDlet with the highest state number, the first of equals. */
    static MIDletProxy highestState() {
        MIDletProxy best = null;
        for (int i = 0; i < count; i++) {
            if (best == null || entries[i].getState() > best.getState()) {
                best = entries[i];
            }
        }
        return best;
    }

    /** Whether an application MIDlet (entry 1 and up) is in that state. */
    static boolean anyApplicationIn(int s) {
        for (int i = 1; i < count; i++) {
            if (entries[i].getState() == s) {
                return true;
            }
        }
        return false;
    }

    /**
     * Ends, as if destroyed, every MIDlet that was asked to end DESTROY_BOUND ms or more ago
     * and has not (its startApp or destroyApp does not return): it is abandoned where it
     * stands, so the session goes on, or ends, without it. Answers -1 when it abandoned one,
     * else the milliseconds until the next such MIDlet is due, 0 when none waits to end. The
     * lock is held.
     */
    static long abandonOverdue(long now) {
        long next = 0;
        boolean abandoned = false;
        for (int i = count - 1; i >= 1; i--) {
            MIDletProxy proxy = entries[i];
            if (proxy.getState() != DESTROYING) {
                ending.remove(proxy);
                continue;
            }
            Long asked = (Long) ending.get(proxy);
            if (asked == null) {
                asked = new Long(now);
                ending.put(proxy, asked);
            }
            long left = asked.longValue() + DESTROY_BOUND - now;
            if (left <= 0) {
                ending.remove(proxy);
                CommandOutput.console("MIDlet " + CommandOutput.oneLine(String.valueOf(proxy))
                    + " did not end within "
                    + DESTROY_BOUND / 1000 + " s: abandoned");
                Scheduler.record("abandon " + proxy);
                proxy.setState(DESTROYED);
                abandoned = true;
            } else if (next == 0 || left < next) {
                next = left;
            }
        }
        return abandoned ? -1 : next;
    }

    static boolean allApplicationsPaused() {
        for (int i = 1; i < count; i++) {
            if (entries[i].getState() != PAUSED) {
                return false;
            }
        }
        return true;
    }
}
