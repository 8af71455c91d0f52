package javax.microedition.lcdui;

/** The kind of an alert, known by identity; each has its system sound. */
public class AlertType {
    public static final AlertType INFO = new AlertType();
    public static final AlertType WARNING = new AlertType();
    public static final AlertType ERROR = new AlertType();
    public static final AlertType ALARM = new AlertType();
    public static final AlertType CONFIRMATION = new AlertType();

    protected AlertType() {
    }

    /** Plays the type's sound on the display's device; answers whether a sound was played. */
    public boolean playSound(Display display) {
        if (display == null) {
            throw new NullPointerException();
        }
        synchronized (Display.LCDUILock) {
            return display.uiPeer.playSound(this);
        }
    }
}
