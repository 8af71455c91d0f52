package javax.microedition.media;

/** A control of a player or a data source: a marker that each control interface extends. */
public interface Control {
}
