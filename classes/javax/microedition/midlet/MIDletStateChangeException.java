package javax.microedition.midlet;

/** Thrown by a MIDlet that refuses a change of its state, such as a start. */
public class MIDletStateChangeException extends Exception {
    public MIDletStateChangeException() {
    }

    public MIDletStateChangeException(String message) {
        super(message);
    }
}
