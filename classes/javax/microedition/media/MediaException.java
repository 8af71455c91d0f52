package javax.microedition.media;

/** An unexpected failure of a media operation. */
public class MediaException extends Exception {
    public MediaException() {
    }

    public MediaException(String reason) {
        super(reason);
    }
}
