package com.vorx.util;

import com.vorx.io.StreamEnd;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.EOFException;
import java.io.IOException;
import java.util.Hashtable;
import java.util.Vector;

/**
 * An ordered table of string keys and values in two parallel vectors, in insertion order. Keys
 * compare with equals (case matters) and may stand more than once when added with add. Writers
 * hold the table's monitor; readers take only the vectors' own. A key's first pair is found
 * through an index once the table holds more than a few pairs (a few are found sooner by
 * comparing each than by hashing, and an HTTP head's tables stay that small), so building a
 * table of n pairs takes time in proportion to n.
 */
public class PropertyTable {
    private final Vector keys = new Vector(10, 0);
    private final Vector values = new Vector(10, 0);
    /** The most pairs a table holds without an index. */
    private static final int UNINDEXED = 8;
    /** Key -> Integer index of its first pair; null while the table holds few pairs. */
    private Hashtable first;

    /** Appends the pair, whether or not the key is present. */
    public synchronized void add(String key, String value) {
        if (key == null) {
            throw new NullPointerException();
        }
        if (first != null && !first.containsKey(key)) {
            first.put(key, new Integer(keys.size()));
        }
        keys.addElement(key);
        values.addElement(value);
        if (first == null && keys.size() > UNINDEXED) {
            Hashtable index = new Hashtable();
            for (int i = keys.size() - 1; i >= 0; i--) {
                index.put(keys.elementAt(i), new Integer(i));  // the first pair's index last
            }
            first = index;
        }
    }

    /** Replaces the value of the first pair with the key in place, or appends the pair;
     * answers the old value or null. */
    public synchronized String put(String key, String value) {
        int i = indexOf(key);
        if (i < 0) {
            add(key, value);
            return null;
        }
        String old = (String) values.elementAt(i);
        values.setElementAt(value, i);
        return old;
    }

    public synchronized String setValueAt(int index, String value) {
        String old = (String) values.elementAt(index);
        values.setElementAt(value, index);
        return old;
    }

    /** The value of the first pair with the key, or null. */
    public String get(String key) {
        if (key == null) {
            throw new NullPointerException();
        }
        int i = indexOf(key);
        return i < 0 ? null : (String) values.elementAt(i);
    }

    private int indexOf(String key) {
        Hashtable index = first;
        if (index != null) {
            Integer i = (Integer) index.get(key);
            return i == null ? -1 : i.intValue();
        }
        int n = keys.size();
        for (int i = 0; i < n; i++) {
            if (key.equals(keys.elementAt(i))) {
                return i;
            }
        }
        return -1;
    }

    public String keyAt(int index) {
        return (String) keys.elementAt(index);
    }

    public String valueAt(int index) {
        return (String) values.elementAt(index);
    }

    public int size() {
        return keys.size();
    }

    /**
     * Appends the key and value pairs of a stream of writeUTF strings, to its end; a key
     * without its value is dropped. The stream is closed.
     */
    public synchronized void load(DataInputStream in) throws IOException {
        try {
            while (!StreamEnd.reached(in)) {
                String key = in.readUTF();
                add(key, in.readUTF());
            }
        } catch (EOFException e) {
            // the end of the pairs
        } finally {
            in.close();
        }
    }

    /** Whether store can write the text as a key or value (WriteUtf.fits). */
    public static boolean storable(String text) {
        return WriteUtf.fits(text);
    }

    /**
     * Writes every pair as two writeUTF strings, in table order, and closes the stream; a key
     * or value that is not storable fails it (UTFDataFormatException).
     */
    public synchronized void store(DataOutputStream out) throws IOException {
        try {
            for (int i = 0; i < keys.size(); i++) {
                out.writeUTF((String) keys.elementAt(i));
                out.writeUTF((String) values.elementAt(i));
            }
        } finally {
            out.close();
        }
    }
}
