package javax.microedition.media;

/** An object that offers controls by name. */
public interface Controllable {
    Control[] getControls();

    Control getControl(String controlType);
}
