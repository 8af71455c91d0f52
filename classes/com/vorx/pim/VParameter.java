package com.vorx.pim;

import java.util.Vector;

/** A property parameter: its name ("TYPE" for a bare one) and its values in order. */
final class VParameter {
    final String name;
    final Vector values = new Vector(2);

    VParameter(String name) {
        this.name = name;
    }

    String first() {
        return values.isEmpty() ? "" : (String) values.elementAt(0);
    }
}
