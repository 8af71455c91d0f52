package javax.microedition.media;

/** A constantly ticking clock, in microseconds. */
public interface TimeBase {
    long getTime();
}
