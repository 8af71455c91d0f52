package javax.microedition.io.file;

/** An operation on a file connection that was closed. */
public class ConnectionClosedException extends RuntimeException {
    public ConnectionClosedException() {
    }

    public ConnectionClosedException(String detailMessage) {
        super(detailMessage);
    }
}
