package java.lang;

/** Start-up's first static initialiser. */
public final class System {
    static Object lock = new Object();
}
