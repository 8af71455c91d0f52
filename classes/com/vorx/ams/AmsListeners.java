package com.vorx.ams;

import com.vorx.util.ObjectList;

/**
 * Gates that hold application callbacks back: passing a list enters and leaves the monitor of
 * each of its gates in turn, so whoever holds a gate's monitor keeps the callers waiting until
 * it lets go. List A is passed before application callbacks, list B before serial calls.
 */
public final class AmsListeners {
    /** Guards both lists; a private lock, as a suite could name this class and hold its lock. */
    private static final Object LISTS_LOCK = new Object();
    private static final ObjectList listA = new ObjectList(10, 0);
    private static final ObjectList listB = new ObjectList(10, 0);

    private AmsListeners() {
    }

    public static void addA(Object gate) {
        synchronized (LISTS_LOCK) {
            listA.addElement(gate);
        }
    }

    public static void addB(Object gate) {
        synchronized (LISTS_LOCK) {
            listB.addElement(gate);
        }
    }

    public static void passA(Object argument) {
        pass(listA);
    }

    public static void passB(Object argument) {
        pass(listB);
    }

    private static void pass(ObjectList gates) {
        synchronized (LISTS_LOCK) {
            for (int i = 0; i < gates.size(); i++) {
                Object gate = gates.elementAt(i);
                synchronized (gate) {
                    // Entering is the point: a holder of the gate keeps the caller here.
                }
            }
        }
    }
}
