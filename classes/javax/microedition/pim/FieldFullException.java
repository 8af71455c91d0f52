package javax.microedition.pim;

public class FieldFullException extends RuntimeException {
    private final int field;

    public FieldFullException() {
        this(null, 0);
    }

    public FieldFullException(String detailMessage) {
        this(detailMessage, 0);
    }

    public FieldFullException(String detailMessage, int field) {
        super(detailMessage);
        this.field = field;
    }

    public int getField() {
        return field;
    }
}
