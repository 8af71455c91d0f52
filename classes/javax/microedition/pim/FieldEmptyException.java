package javax.microedition.pim;

public class FieldEmptyException extends RuntimeException {
    private final int field;

    public FieldEmptyException() {
        this(null, 0);
    }

    public FieldEmptyException(String detailMessage) {
        this(detailMessage, 0);
    }

    public FieldEmptyException(String detailMessage, int field) {
        super(detailMessage);
        this.field = field;
    }

    public int getField() {
        return field;
    }
}
