package javax.microedition.lcdui;

import com.vorx.midp.DevSimMidpToolkit;
import com.vorx.midp.MIDPToolkit;
import midptest.RecordingPeer;

/**
 * Display work for tests outside this package: a foreground display over a recording peer,
 * and screen switches carried out at once instead of on the event thread.
 */
public final class DisplayDriver {
    private DisplayDriver() {
    }

    /** A new display over a new recording peer (RecordingPeer.last), in the foreground. */
    public static Display foreground(String name) {
        if (MIDPToolkit.getToolkit() == null) {
            new DevSimMidpToolkit();
        }
        RecordingPeer.install();
        Display display = Display.createInstance(name, false);
        display.constructing = false;
        Display.switchDisplays(Display.foregroundDisplay, display);
        return display;
    }

    /** Shows d and runs the display's pending event work. */
    public static void show(Display display, Displayable d) {
        display.setCurrent(d);
        display.handleEvents();
    }

    /** Runs the display's pending event work (repaints among it). */
    public static void handleEvents(Display display) {
        display.handleEvents();
    }
}
