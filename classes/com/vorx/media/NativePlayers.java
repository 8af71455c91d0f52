package com.vorx.media;

import com.vorx.util.WeakTable;
import java.lang.ref.WeakReference;
import java.util.Enumeration;
import java.util.Hashtable;

/**
 * The handlers of the native players, by handle, for the events the native layer posts. A
 * handler is held weakly, so a player the suite dropped without closing it can be collected
 * (its peer then closes the native player); only while it is started is it held strongly as
 * well, so a dropped player that is playing plays on to its end (or its stop).
 */
final class NativePlayers {
    private static final Hashtable byHandle = new Hashtable(16);
    private static final Hashtable started = new Hashtable(16);
    /** Set by a peer the collector released: the table holds a cleared entry to drop. */
    static boolean released;

    private NativePlayers() {
    }

    static synchronized void put(int handle, MediaHandler handler) {
        if (released) {
            released = false;
            WeakTable.dropCleared(byHandle);
        }
        byHandle.put(new Integer(handle), new WeakReference(handler));
    }

    static synchronized void remove(int handle) {
        byHandle.remove(new Integer(handle));
    }

    /** The handler of a handle, or null. */
    static synchronized MediaHandler get(int handle) {
        WeakReference r = (WeakReference) byHandle.get(new Integer(handle));
        return r == null ? null : (MediaHandler) r.get();
    }

    /** Holds a started handler strongly until it stops, pauses, closes or ends. */
    static synchronized void started(MediaHandler handler) {
        started.put(handler, handler);
    }

    static synchronized void stopped(MediaHandler handler) {
        started.remove(handler);
    }

    /** Takes every listed handler off the table: the media layer is going down. */
    static synchronized MediaHandler[] takeAll() {
        MediaHandler[] all = new MediaHandler[byHandle.size()];
        int n = 0;
        for (Enumeration e = byHandle.elements(); e.hasMoreElements(); ) {
            MediaHandler h = (MediaHandler) ((WeakReference) e.nextElement()).get();
            if (h != null) {
                all[n++] = h;
            }
        }
        byHandle.clear();
        started.clear();
        MediaHandler[] live = new MediaHandler[n];
        System.arraycopy(all, 0, live, 0, n);
        return live;
    }
}
