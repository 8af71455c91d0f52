package java.lang;

/** An immutable sequence of UTF-16 characters. */
public final class String {
    private char[] value;
    private int offset;
    private int count;
    /** The next string of the same intern bucket. */
    private String internNext;
    /** Whether the string stands in an intern table. */
    private boolean interned;
    /** Whether the string is an object of the class image. */
    private boolean imageFlag;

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
