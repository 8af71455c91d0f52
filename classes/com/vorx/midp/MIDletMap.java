package com.vorx.midp;

import javax.microedition.lcdui.Display;
import javax.microedition.midlet.MIDlet;

/**
 * The context record of one MIDlet: the task object every thread of the MIDlet carries and
 * its new threads inherit. The threads' records hold it, so it lives as long as a thread
 * carries it or the MIDlet's objects name it, and goes with them.
 */
public final class MIDletMap {
    /** The first MIDlet constructed while this record was current. */
    public MIDlet midlet;
    /** The display bound to this context. */
    public Display display;
    public int trustflags;
    /** The task has ended for its callback lanes (CallbackLane, under its lock). */
    boolean lanesEnded;

    public MIDletMap(boolean trusted) {
        trustflags = trusted ? 1 : 0;
    }

    public void setTrustFlags(int mask, boolean on) {
        boolean suite = isSuite(this);
        if (on) {
            trustflags |= mask;
        } else {
            trustflags &= ~mask;
        }
        if (isSuite(this) != suite) {
            setTaskIsSuite(this, !suite);
        }
    }

    public String toString() {
        return "MIDletMap[midlet: " + midlet + ", disp: " + display + ", trustflags: "
                + trustflags + "]";
    }

    /** The record of the running thread's task, or null. */
    public static MIDletMap getCurrent() {
        return currentTask();
    }

    /**
     * Makes map (null: none) the running thread's task; threads it creates inherit it. The
     * code a thread runs for an untrusted MIDlet is a suite's: the scheduler puts the
     * platform's threads first.
     */
    public static void setCurrent(MIDletMap map) {
        setCurrentTask(map, isSuite(map));
    }

    private static boolean isSuite(MIDletMap map) {
        return map != null && (map.trustflags & 1) == 0;
    }

    public static Display getCurrentDisplay() {
        MIDletMap map = getCurrent();
        return map == null ? null : map.display;
    }

    private static native MIDletMap currentTask();

    private static native void setCurrentTask(MIDletMap map, boolean suite);

    /** Every thread carrying the task runs a suite's code from now on, or no longer. */
    private static native void setTaskIsSuite(MIDletMap map, boolean suite);
}
