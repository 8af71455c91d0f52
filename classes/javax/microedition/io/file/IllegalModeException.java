package javax.microedition.io.file;

/** An operation that the mode the connection was opened with does not allow. */
public class IllegalModeException extends RuntimeException {
    public IllegalModeException() {
    }

    public IllegalModeException(String detailMessage) {
        super(detailMessage);
    }
}
