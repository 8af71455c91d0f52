package javax.microedition.rms;

/** Chooses the records an enumeration holds. */
public interface RecordFilter {
    boolean matches(byte[] candidate);
}
