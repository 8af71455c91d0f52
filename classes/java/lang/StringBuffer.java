package java.lang;

/**
 * A growable sequence of characters. Strings made by toString share the buffer's array:
 * the first {@code shared} characters are never overwritten in place, and a write below
 * that mark first moves the buffer to an array of its own. A buffer that has had to move
 * so is being reused (a line built, read and cleared again and again): from then on its
 * short strings get a copy of their own and the buffer keeps its array, which costs less
 * than sharing it and moving off it before the next write.
 *
 * Every method that reads or writes the characters holds the buffer's lock, so each runs
 * as one step for every other thread, whatever it calls or allocates on the way (a
 * reverse that gives way in its loop cannot hand another thread's toString a string that
 * later swaps change). length() and capacity() read one word and need none. The
 * compiler's in-place charAt, append(char) and setLength, and the runtime routine that
 * reads a reused buffer's short line out in place of toString, run only while the lock is
 * free.
 */
public final class StringBuffer {
    /**
     * The longest contents a reused buffer's toString copies rather than shares; the runtime
     * routine that stands in for toString copies up to the same length.
     */
    private static final int COPIED_LENGTH = 256;

    private char[] value;
    private int count;
    private int shared;
    private boolean reused;

    public StringBuffer() {
        value = new char[16];
    }

    public StringBuffer(int length) {
        value = new char[length];
    }

    public StringBuffer(String str) {
        value = new char[str.length() + 16];
        append(str);
    }

    public int length() {
        return count;
    }

    public int capacity() {
        return value.length;
    }

    public synchronized void ensureCapacity(int minimumCapacity) {
        if (minimumCapacity > value.length) {
            expandCapacity(minimumCapacity);
        }
    }

    private void expandCapacity(int minimum) {
        int capacity = 2 * value.length + 2;
        char[] chars = new char[minimum > capacity ? minimum : capacity];
        System.arraycopy(value, 0, chars, 0, count);
        value = chars;
        shared = 0;
    }

    /** Moves the characters to an array of their own and gives the strings the old one. */
    private void unshare() {
        char[] old = value;
        char[] chars = new char[old.length];
        if (count > 0) {
            System.arraycopy(old, 0, chars, 0, count);
        }
        if (shared < old.length) {
            shrinkArray(old, shared);
        }
        value = chars;
        shared = 0;
        reused = true;
    }

    /** Makes room for newCount characters before a write that starts at index. */
    private void prepareWrite(int index, int newCount) {
        if (newCount > value.length) {
            expandCapacity(newCount);
        } else if (index < shared) {
            unshare();
        }
        count = newCount;
    }

    public synchronized void setLength(int newLength) {
        if (newLength < 0) {
            throw new StringIndexOutOfBoundsException();
        }
        if (newLength > count) {
            if (newLength > value.length) {
                expandCapacity(newLength);
            }
            for (int i = count; i < newLength; i++) {
                value[i] = 0;
            }
            count = newLength;
        } else {
            count = newLength;
            if (newLength < shared) {
                unshare();
            }
        }
    }

    public synchronized char charAt(int index) {
        if (index < 0 || index >= count) {
            throw new StringIndexOutOfBoundsException();
        }
        return value[index];
    }

    public synchronized void getChars(int srcBegin, int srcEnd, char[] dst, int dstBegin) {
        if (srcBegin < 0 || dstBegin < 0 || srcEnd < srcBegin || srcEnd > count) {
            throw new StringIndexOutOfBoundsException();
        }
        int n = srcEnd - srcBegin;
        if (dstBegin > dst.length - n) {
            throw new StringIndexOutOfBoundsException();
        }
        System.arraycopy(value, srcBegin, dst, dstBegin, n);
    }

    public synchronized void setCharAt(int index, char ch) {
        if (index < 0 || index >= count) {
            throw new StringIndexOutOfBoundsException();
        }
        if (index < shared) {
            unshare();
        }
        value[index] = ch;
    }

    public StringBuffer append(Object obj) {
        return append(String.valueOf(obj));
    }

    public synchronized StringBuffer append(String str) {
        if (str == null) {
            str = "null";
        }
        int n = str.length();
        int newCount = count + n;
        if (newCount > value.length) {
            expandCapacity(newCount);
        }
        str.getChars(0, n, value, count);
        count = newCount;
        return this;
    }

    public StringBuffer append(char[] str) {
        return append(str, 0, str.length);
    }

    public synchronized StringBuffer append(char[] str, int offset, int len) {
        int newCount = count + len;
        if (newCount > value.length) {
            expandCapacity(newCount);
        }
        System.arraycopy(str, offset, value, count, len);
        count = newCount;
        return this;
    }

    public StringBuffer append(boolean b) {
        return append(b ? "true" : "false");
    }

    public synchronized StringBuffer append(char c) {
        char[] v = value;
        int n = count;
        if (n == v.length) {
            expandCapacity(n + 1);
            v = value;
        }
        v[n] = c;
        count = n + 1;
        return this;
    }

    /** Appends Integer.toString(i, 10), its digits written straight into the buffer. */
    public synchronized StringBuffer append(int i) {
        int newCount = count + Integer.decimalLength(i);
        if (newCount > value.length) {
            expandCapacity(newCount);
        }
        Integer.getDecimalChars(i, newCount, value);
        count = newCount;
        return this;
    }

    public StringBuffer append(long l) {
        return append(Long.toString(l, 10));
    }

    public StringBuffer append(float f) {
        return append(Float.toString(f));
    }

    public StringBuffer append(double d) {
        return append(Double.toString(d));
    }

    public synchronized StringBuffer delete(int start, int end) {
        if (end > count) {
            end = count;
        }
        if (start < 0 || start > end) {
            throw new StringIndexOutOfBoundsException();
        }
        int removed = end - start;
        if (removed > 0) {
            int oldCount = count;
            prepareWrite(start, oldCount - removed);
            System.arraycopy(value, end, value, start, oldCount - end);
        }
        return this;
    }

    public synchronized StringBuffer deleteCharAt(int index) {
        if (index < 0 || index >= count) {
            throw new StringIndexOutOfBoundsException();
        }
        return delete(index, index + 1);
    }

    public StringBuffer insert(int offset, Object obj) {
        return insert(offset, String.valueOf(obj));
    }

    public synchronized StringBuffer insert(int offset, String str) {
        if (offset < 0 || offset > count) {
            throw new StringIndexOutOfBoundsException();
        }
        if (str == null) {
            str = "null";
        }
        int n = str.length();
        int oldCount = count;
        prepareWrite(offset, oldCount + n);
        System.arraycopy(value, offset, value, offset + n, oldCount - offset);
        str.getChars(0, n, value, offset);
        return this;
    }

    public synchronized StringBuffer insert(int offset, char[] str) {
        if (offset < 0 || offset > count) {
            throw new StringIndexOutOfBoundsException();
        }
        int n = str.length;
        int oldCount = count;
        prepareWrite(offset, oldCount + n);
        System.arraycopy(value, offset, value, offset + n, oldCount - offset);
        System.arraycopy(str, 0, value, offset, n);
        return this;
    }

    public StringBuffer insert(int offset, boolean b) {
        return insert(offset, String.valueOf(b));
    }

    public synchronized StringBuffer insert(int offset, char c) {
        if (offset < 0 || offset > count) {
            throw new StringIndexOutOfBoundsException();
        }
        int oldCount = count;
        prepareWrite(offset, oldCount + 1);
        System.arraycopy(value, offset, value, offset + 1, oldCount - offset);
        value[offset] = c;
        return this;
    }

    public StringBuffer insert(int offset, int i) {
        return insert(offset, String.valueOf(i));
    }

    public StringBuffer insert(int offset, long l) {
        return insert(offset, String.valueOf(l));
    }

    public StringBuffer insert(int offset, float f) {
        return insert(offset, String.valueOf(f));
    }

    public StringBuffer insert(int offset, double d) {
        return insert(offset, String.valueOf(d));
    }

    public synchronized StringBuffer reverse() {
        prepareWrite(0, count);
        for (int i = 0, j = count - 1; i < j; i++, j--) {
            char c = value[i];
            value[i] = value[j];
            value[j] = c;
        }
        return this;
    }

    /**
     * A string over the buffer's characters, which are then shared, or over a copy of them
     * when the buffer is reused and they are few. Compiled callers read a reused buffer's
     * short line out through a runtime routine and come here only when it declines (the lock
     * held, the heap's next chunk not at hand); the copy here is then one call of
     * copiedString, which compiled code makes a single runtime routine too.
     */
    public synchronized String toString() {
        int n = count;
        if (reused && n <= COPIED_LENGTH) {
            return copiedString(value, n);
        }
        if (shared < n) {
            shared = n;
        }
        return new String(value, n);
    }

    /**
     * A string over a copy of characters 0 .. n - 1 of value. Compiled code calls a runtime
     * routine instead, which makes the array and the string and copies in one call.
     */
    private static String copiedString(char[] value, int n) {
        char[] chars = new char[n];
        System.arraycopy(value, 0, chars, 0, n);
        return new String(chars, n);
    }

    /** Shortens an array in place to length elements, giving its tail back to the heap. */
    private static native void shrinkArray(char[] array, int length);
}
