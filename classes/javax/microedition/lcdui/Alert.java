package javax.microedition.lcdui;

import com.vorx.midp.lcdui.DisplayablePeer;

/**
 * A screen shown for a while before the display goes on to the next screen. What a display
 * needs of it: the screen it returns to.
 */
public class Alert extends Screen {
    private DisplayablePeer alertListener;
    private Displayable nextScreen;

    public Alert(String title) {
        super(title);
    }

    /** The peer attaches itself as the alert's listener. */
    void setAlertListener(DisplayablePeer listener) {
        alertListener = listener;
    }

    DisplayablePeer getDisplayableListener() {
        return alertListener;
    }

    /** The screen the display shows once the alert is dismissed. */
    void setNextScreen(Display display, Displayable next) {
        nextScreen = next;
    }

    Displayable getNextScreen() {
        return nextScreen;
    }
}
