package com.vorx.pim;

import java.util.Vector;

/** One component read from a vCard or vCalendar object: its name and properties in order. */
final class VComponentNode {
    String name = "";
    final Vector properties = new Vector(10);
}
