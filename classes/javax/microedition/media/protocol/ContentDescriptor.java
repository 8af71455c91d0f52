package javax.microedition.media.protocol;

/** The content type of media data. */
public class ContentDescriptor {
    private final String encoding;

    public ContentDescriptor(String contentType) {
        encoding = contentType;
    }

    public String getContentType() {
        return encoding;
    }
}
