package com.vorx.util;

import java.lang.ref.WeakReference;
import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Vector;

/** Upkeep of a Hashtable whose values are WeakReferences. */
public final class WeakTable {
    private WeakTable() {
    }

    /** Removes the entries whose referent was collected. */
    public static void dropCleared(Hashtable table) {
        Vector cleared = new Vector();
        for (Enumeration e = table.keys(); e.hasMoreElements(); ) {
            Object key = e.nextElement();
            if (((WeakReference) table.get(key)).get() == null) {
                cleared.addElement(key);
            }
        }
        for (int i = 0; i < cleared.size(); i++) {
            table.remove(cleared.elementAt(i));
        }
    }
}
