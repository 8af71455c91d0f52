package java.lang.ref;

/**
 * A reference the collector clears once its referent is otherwise unreachable. Every
 * reference is pushed onto one list headed by {@code head}; after marking, the collector
 * clears the referents found unreachable and unlinks the cleared references.
 */
public abstract class Reference {
    private Object referent;
    private Reference next;

    private static Reference head;

    Reference(Object referent) {
        this.referent = referent;
        next = head;
        head = this;
    }

    public Object get() {
        return referent;
    }

    public void clear() {
        referent = null;
    }
}
