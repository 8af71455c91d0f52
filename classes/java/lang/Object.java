package java.lang;

/** The root of the class hierarchy. */
public class Object {
    public Object() {
    }

    public native int hashCode();

    public boolean equals(Object obj) {
        return this == obj;
    }

    public String toString() {
        return getClass().getName() + "@" + Integer.toHexString(hashCode());
    }

    public final native Class getClass();

    public final native void notify();

    public final native void notifyAll();

    public final native void wait(long timeout) throws InterruptedException;

    public final void wait() throws InterruptedException {
        wait(0L);
    }
}
