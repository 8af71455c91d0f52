package java.lang;

/** The 32-bit integer wrapper and its conversions. */
public final class Integer {
    public static native String toHexString(int i);
}
