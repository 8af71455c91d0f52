package java.lang;

/** A class of the running program; its instances are the class records themselves. */
public final class Class {
    private Class() {
    }

    public native String getName();
}
