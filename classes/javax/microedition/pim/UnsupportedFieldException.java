package javax.microedition.pim;

public class UnsupportedFieldException extends RuntimeException {
    private final int field;

    public UnsupportedFieldException() {
        this(null, 0);
    }

    public UnsupportedFieldException(String detailMessage) {
        this(detailMessage, 0);
    }

    public UnsupportedFieldException(String detailMessage, int field) {
        super(detailMessage);
        this.field = field;
    }

    public int getField() {
        return field;
    }
}
