package com.vorx.midp.lcdui;

import java.util.Enumeration;
import java.util.NoSuchElementException;

/** The values of a NativeUIIdMap: buckets from the last to the first, each chain from its head. */
final class NativeUIMapEnumeration implements Enumeration {
    private final NativeUIIdMap.Entry[] table;
    private int index;
    private NativeUIIdMap.Entry next;

    NativeUIMapEnumeration(NativeUIIdMap.Entry[] table) {
        this.table = table;
        index = table.length;
    }

    public boolean hasMoreElements() {
        while (next == null && index > 0) {
            next = table[--index];
        }
        return next != null;
    }

    public Object nextElement() {
        if (!hasMoreElements()) {
            throw new NoSuchElementException();
        }
        NativeUIIdMap.Entry e = next;
        next = e.next;
        return e.value;
    }
}
