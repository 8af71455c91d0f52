package java.lang;

/** The root of everything that can be thrown. */
public class Throwable {
    private String detailMessage;

    public Throwable() {
    }

    public Throwable(String message) {
        detailMessage = message;
    }

    public String getMessage() {
        return detailMessage;
    }
}
