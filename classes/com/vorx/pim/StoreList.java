package com.vorx.pim;

import java.io.IOException;
import java.util.Hashtable;

/**
 * One open list of the device store: its capability tables, and the mapping of its items
 * between the class side's field values and the folder's item properties.
 */
abstract class StoreList {
    final String name;
    final String folder;
    final PimStore store;
    /** Set when the list object that opened it was collected without a close. */
    boolean dropped;

    StoreList(PimStore store, String name, String folder) {
        this.store = store;
        this.name = name;
        this.folder = folder;
    }

    abstract int[] supportedFields();

    int maxValues(int field) {
        return 1;
    }

    int[] supportedAttributes(int field) {
        return new int[0];
    }

    int[] supportedArrayElements(int field) {
        return new int[0];
    }

    int[] supportedRepeatRuleFields(int frequency) {
        return new int[0];
    }

    /** Applies the item's field values to the stored properties (a new item's are empty). */
    abstract void apply(PIMItemImpl item, Hashtable properties);

    /** The item text of a stored item. */
    abstract String text(int id, Hashtable properties);

    /** Saves the item; answers its id as lower-case hexadecimal. */
    final String commit(PIMItemImpl item) throws IOException {
        int id = 0;
        Hashtable properties = new Hashtable(32);
        if (item.key != null) {
            id = parseId(item.key);
            Hashtable stored = id > 0 ? store.load(folder, id) : null;
            if (stored == null) {
                throw new IOException("no such item");
            }
            properties = stored;
        }
        apply(item, properties);
        return Integer.toHexString(store.save(folder, id, properties));
    }

    /** The text of the item after the one with id previous (0: the first), or null. */
    final String nextText(int previous, int[] idOut) throws IOException {
        int[] ids = store.ids(folder);
        int at = 0;
        if (previous != 0) {
            at = position(ids, previous);
            if (at < 0) {
                return null;
            }
            at++;
        }
        if (at >= ids.length) {
            return null;
        }
        idOut[0] = ids[at];
        Hashtable properties = store.load(folder, ids[at]);
        return properties == null ? null : text(ids[at], properties);
    }

    /** The position of id in ascending ids, or -1. */
    private static int position(int[] ids, int id) {
        int low = 0;
        int high = ids.length - 1;
        while (low <= high) {
            int middle = (low + high) >>> 1;
            if (ids[middle] < id) {
                low = middle + 1;
            } else if (ids[middle] > id) {
                high = middle - 1;
            } else {
                return middle;
            }
        }
        return -1;
    }

    final boolean remove(String key) throws IOException {
        int id = parseId(key);
        return id > 0 && store.delete(folder, id);
    }

    static int[] copy(int[] values) {
        int[] copy = new int[values.length];
        System.arraycopy(values, 0, copy, 0, values.length);
        return copy;
    }

    static int parseId(String key) {
        try {
            return key == null || key.length() == 0 ? 0 : Integer.parseInt(key, 16);
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    // Property helpers.

    static void putString(Hashtable properties, String key, String value) {
        if (value == null || value.length() == 0) {
            properties.remove(key);
        } else {
            properties.put(key, value);
        }
    }

    static String string(Hashtable properties, String key) {
        Object value = properties.get(key);
        return value instanceof String ? (String) value : null;
    }

    static long date(Hashtable properties, String key) {
        Object value = properties.get(key);
        return value instanceof Long ? ((Long) value).longValue() : Long.MIN_VALUE;
    }

    static int integer(Hashtable properties, String key, int otherwise) {
        Object value = properties.get(key);
        return value instanceof Integer ? ((Integer) value).intValue() : otherwise;
    }

    static void putInt(Hashtable properties, String key, int value) {
        properties.put(key, new Integer(value));
    }

    /** A class-side date for the store: 0 stands for the current time. */
    static Long storeDate(long value) {
        return new Long(value == 0 ? System.currentTimeMillis() : value);
    }

    static String firstString(PIMItemImpl item, int field) {
        PIMStringValues c = (PIMStringValues) item.container(field);
        return c == null || c.count == 0 ? null : c.values[0];
    }

    /** Sets a string property from the field's first value, removing it without one. */
    static void copyString(PIMItemImpl item, int field, Hashtable properties, String key) {
        putString(properties, key, firstString(item, field));
    }

    /** The sensitivity of a CLASS value (unchanged, -1, for none or another value). */
    static int sensitivity(PIMItemImpl item, int field) {
        PIMIntValues c = (PIMIntValues) item.container(field);
        if (c == null || c.count == 0) {
            return -1;
        }
        switch (c.values[0]) {
            case 200: return 3;
            case 201: return 2;
            case 202: return 0;
            default: return -1;
        }
    }

    static String classWord(Hashtable properties) {
        int sensitivity = integer(properties, "sensitivity", 0);
        return sensitivity == 0 ? "PUBLIC" : sensitivity == 3 ? "CONFIDENTIAL" : "PRIVATE";
    }

    static void applyClass(PIMItemImpl item, int field, Hashtable properties) {
        int s = sensitivity(item, field);
        if (s >= 0) {
            putInt(properties, "sensitivity", s);
        }
    }
}
