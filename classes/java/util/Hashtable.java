package java.util;

/**
 * A table of key-value pairs. The bucket array's length is a power of two, at least 2; a key's
 * bucket is the top bits of its hash code times 0x6AC593A3, so spreading costs one
 * multiplication and one shift. Element methods hold the table's monitor; size and isEmpty
 * read the count without it.
 */
public class Hashtable {
    private static final int SPREAD = 0x6AC593A3;

    private HashtableEntry[] table;
    private int count;
    private int threshold;
    /** 32 - log2(table.length): the bucket is the spread hash shifted right by this. */
    private int shift;

    public Hashtable(int initialCapacity) {
        if (initialCapacity < 0) {
            throw new IllegalArgumentException();
        }
        int bits = 1;
        while (bits < 30 && (1 << bits) < initialCapacity) {
            bits++;
        }
        table = new HashtableEntry[1 << bits];
        threshold = (initialCapacity * 3) >> 2;
        shift = 32 - bits;
    }

    public Hashtable() {
        this(16);
    }

    public int size() {
        return count;
    }

    public boolean isEmpty() {
        return count == 0;
    }

    public synchronized Enumeration keys() {
        return new HashtableEnumerator(table, true);
    }

    public synchronized Enumeration elements() {
        return new HashtableEnumerator(table, false);
    }

    /** Whether some entry's value equals the given one; buckets are searched last first. */
    public synchronized boolean contains(Object value) {
        if (value == null) {
            throw new NullPointerException();
        }
        HashtableEntry[] tab = table;
        for (int i = tab.length - 1; i >= 0; i--) {
            for (HashtableEntry e = tab[i]; e != null; e = e.next) {
                if (e.value.equals(value)) {
                    return true;
                }
            }
        }
        return false;
    }

    public synchronized boolean containsKey(Object key) {
        return find(key) != null;
    }

    public synchronized Object get(Object key) {
        HashtableEntry e = find(key);
        return e == null ? null : e.value;
    }

    /** Doubles the bucket array; each old chain, from the last bucket down, is pushed entry
     * by entry onto the heads of the new buckets, so chains come out reversed. */
    protected void rehash() {
        HashtableEntry[] old = table;
        int length = old.length;
        HashtableEntry[] tab = new HashtableEntry[length * 2];
        int newShift = shift - 1;
        for (int i = length - 1; i >= 0; i--) {
            HashtableEntry e = old[i];
            while (e != null) {
                HashtableEntry next = e.next;
                int index = (e.hash * SPREAD) >>> newShift;
                e.next = tab[index];
                tab[index] = e;
                e = next;
            }
        }
        threshold = (length * 6) >> 2;
        shift = newShift;
        table = tab;
    }

    public synchronized Object put(Object key, Object value) {
        if (key == null || value == null) {
            throw new NullPointerException();
        }
        int hash = key.hashCode();
        HashtableEntry[] tab = table;
        int index = (hash * SPREAD) >>> shift;
        for (HashtableEntry e = tab[index]; e != null; e = e.next) {
            if (e.hash == hash && e.key.equals(key)) {
                Object old = e.value;
                e.value = value;
                return old;
            }
        }
        if (count >= threshold) {
            rehash();
            if (getClass() != Hashtable.class) {
                return put(key, value);
            }
            // This class's own put, called again, would find the key absent and the count
            // below the new threshold. It is run on here: a second entry into the lock the
            // caller holds would make it a heavier lock for the rest of the table's life.
            tab = table;
            index = (hash * SPREAD) >>> shift;
        }
        tab[index] = new HashtableEntry(hash, key, value, tab[index]);
        count++;
        return null;
    }

    public synchronized Object remove(Object key) {
        int hash = key.hashCode();
        HashtableEntry[] tab = table;
        int index = (hash * SPREAD) >>> shift;
        HashtableEntry previous = null;
        for (HashtableEntry e = tab[index]; e != null; previous = e, e = e.next) {
            if (e.hash == hash && e.key.equals(key)) {
                if (previous == null) {
                    tab[index] = e.next;
                } else {
                    previous.next = e.next;
                }
                count--;
                return e.value;
            }
        }
        return null;
    }

    public synchronized void clear() {
        HashtableEntry[] tab = table;
        for (int i = tab.length - 1; i >= 0; i--) {
            tab[i] = null;
        }
        count = 0;
    }

    /** "{k=v, ...}": buckets first to last, each chain from its head. */
    public synchronized String toString() {
        StringBuffer text = new StringBuffer("{");
        HashtableEntry[] tab = table;
        boolean first = true;
        for (int i = 0; i < tab.length; i++) {
            for (HashtableEntry e = tab[i]; e != null; e = e.next) {
                if (!first) {
                    text.append(", ");
                }
                first = false;
                text.append(e.key.toString()).append('=').append(e.value.toString());
            }
        }
        return text.append('}').toString();
    }

    private HashtableEntry find(Object key) {
        int hash = key.hashCode();
        for (HashtableEntry e = table[(hash * SPREAD) >>> shift]; e != null; e = e.next) {
            if (e.hash == hash && e.key.equals(key)) {
                return e;
            }
        }
        return null;
    }
}
