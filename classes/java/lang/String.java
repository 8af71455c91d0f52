package java.lang;

/** An immutable sequence of UTF-16 characters. */
public final class String {
    private char[] value;
    private int offset;
    private int count;

    public String() {
        value = new char[0];
    }

    public int length() {
        return count;
    }

    public static String valueOf(Object obj) {
        return obj == null ? "null" : obj.toString();
    }
}
