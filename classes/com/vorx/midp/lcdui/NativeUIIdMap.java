package com.vorx.midp.lcdui;

import java.util.Enumeration;

/**
 * The peer's tables from native ids to LCDUI objects: an int-keyed hash table with chained
 * buckets whose number is a power of two. A key's bucket is the top bits of its product with
 * a fixed odd multiplier; the table doubles when three quarters of its buckets' worth of
 * entries are in it.
 */
final class NativeUIIdMap {
    private static final int MULTIPLIER = 0x6AC593A3;

    static final class Entry {
        final int key;
        Object value;
        Entry next;

        Entry(int key, Object value, Entry next) {
            this.key = key;
            this.value = value;
            this.next = next;
        }
    }

    private Entry[] table;
    private int count;
    private int threshold;
    private int shift;

    NativeUIIdMap(int capacity) {
        if (capacity < 0) {
            throw new IllegalArgumentException();
        }
        int bits = 1;
        while ((1 << bits) < capacity) {
            bits++;
        }
        table = new Entry[1 << bits];
        shift = 32 - bits;
        threshold = 3 * capacity / 4;
    }

    private int bucket(int key) {
        return (key * MULTIPLIER) >>> shift;
    }

    int size() {
        return count;
    }

    int capacity() {
        return table.length;
    }

    Object get(int key) {
        for (Entry e = table[bucket(key)]; e != null; e = e.next) {
            if (e.key == key) {
                return e.value;
            }
        }
        return null;
    }

    /** Enters key with value; answers the value it replaced, or null. */
    Object put(int key, Object value) {
        if (value == null) {
            throw new NullPointerException();
        }
        while (true) {
            int index = bucket(key);
            for (Entry e = table[index]; e != null; e = e.next) {
                if (e.key == key) {
                    Object old = e.value;
                    e.value = value;
                    return old;
                }
            }
            if (count < threshold) {
                table[index] = new Entry(key, value, table[index]);
                count++;
                return null;
            }
            grow();
        }
    }

    private void grow() {
        Entry[] old = table;
        table = new Entry[old.length * 2];
        threshold = 3 * table.length / 4;
        shift--;
        for (int i = old.length - 1; i >= 0; i--) {
            Entry e = old[i];
            while (e != null) {
                Entry next = e.next;
                int index = bucket(e.key);
                e.next = table[index];
                table[index] = e;
                e = next;
            }
        }
    }

    void clear() {
        for (int i = 0; i < table.length; i++) {
            table[i] = null;
        }
        count = 0;
    }

    /** The keys, bucket by bucket from the last, each chain from its head. */
    int[] keys() {
        int[] keys = new int[count];
        int n = 0;
        for (int i = table.length - 1; i >= 0; i--) {
            for (Entry e = table[i]; e != null; e = e.next) {
                keys[n++] = e.key;
            }
        }
        return keys;
    }

    /** The values in the order of keys. */
    Enumeration elements() {
        return new NativeUIMapEnumeration(table);
    }

    public String toString() {
        StringBuffer b = new StringBuffer("{");
        boolean first = true;
        for (int i = table.length - 1; i >= 0; i--) {
            for (Entry e = table[i]; e != null; e = e.next) {
                if (!first) {
                    b.append(", ");
                }
                first = false;
                b.append(e.key).append('=').append(e.value);
            }
        }
        return b.append('}').toString();
    }
}
