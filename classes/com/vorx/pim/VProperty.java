package com.vorx.pim;

import java.util.Vector;

/** A property of a component: its name as read, its parameters and its value text. */
final class VProperty {
    String name;
    final Vector parameters = new Vector(2);
    String value;

    /** The first parameter of that name (ignoring case), or null. */
    VParameter parameter(String wanted) {
        for (int i = 0; i < parameters.size(); i++) {
            VParameter p = (VParameter) parameters.elementAt(i);
            if (p.name.equalsIgnoreCase(wanted)) {
                return p;
            }
        }
        return null;
    }

    /** The position of the first parameter of that name, or -1. */
    int indexOf(String wanted) {
        for (int i = 0; i < parameters.size(); i++) {
            if (((VParameter) parameters.elementAt(i)).name.equalsIgnoreCase(wanted)) {
                return i;
            }
        }
        return -1;
    }
}
