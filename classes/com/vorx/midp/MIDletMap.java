package com.vorx.midp;

import javax.microedition.lcdui.Display;
import javax.microedition.midlet.MIDlet;

/**
 * The context record of one MIDlet: the task every thread of the MIDlet carries. A thread
 * carries a task number, which its new threads inherit; the number is the record's place
 * in the table of records here plus one (0 for none), so the collector sees only the table.
 */
public final class MIDletMap {
    /** The first MIDlet constructed while this record was current. */
    public MIDlet midlet;
    /** The display bound to this context. */
    public Display display;
    public int trustflags;
    private int taskId;

    private static MIDletMap[] records = new MIDletMap[8];
    private static int recordCount;

    public MIDletMap(boolean trusted) {
        trustflags = trusted ? 1 : 0;
    }

    public void setTrustFlags(int mask, boolean on) {
        if (on) {
            trustflags |= mask;
        } else {
            trustflags &= ~mask;
        }
    }

    public String toString() {
        return "MIDletMap[midlet: " + midlet + ", disp: " + display + ", trustflags: "
                + trustflags + "]";
    }

    /** The record of the running thread's task, or null. */
    public static MIDletMap getCurrent() {
        int id = currentTaskId();
        synchronized (MIDletMap.class) {
            return id > 0 && id <= recordCount ? records[id - 1] : null;
        }
    }

    /** Makes map (null: none) the running thread's task; threads it creates inherit it. */
    public static void setCurrent(MIDletMap map) {
        setCurrentTaskId(map == null ? 0 : map.id());
    }

    public static Display getCurrentDisplay() {
        MIDletMap map = getCurrent();
        return map == null ? null : map.display;
    }

    private synchronized int id() {
        if (taskId == 0) {
            synchronized (MIDletMap.class) {
                if (recordCount == records.length) {
                    MIDletMap[] larger = new MIDletMap[recordCount * 2];
                    System.arraycopy(records, 0, larger, 0, recordCount);
                    records = larger;
                }
                records[recordCount++] = this;
                taskId = recordCount;
            }
        }
        return taskId;
    }

    /** The running thread's task number. */
    private static native int currentTaskId();

    private static native void setCurrentTaskId(int id);
}
