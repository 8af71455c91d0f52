package java.lang;

/** A growable, mutable sequence of characters. */
public final class StringBuffer {
    public StringBuffer() {
    }

    public StringBuffer(String str) {
        append(str);
    }

    public native StringBuffer append(String s);

    public native StringBuffer append(Object o);

    public native String toString();
}
