package javax.microedition.lcdui;

import com.vorx.midp.DevSimMidpToolkit;
import com.vorx.midp.MIDPToolkit;
import com.vorx.midp.lcdui.NativeUIPeer;
import midptest.RecordingPeer;

/**
 * Display work for tests outside this package: a foreground display over a recording peer
 * (or the peer whose factory is installed), and screen switches carried out at once instead
 * of on the event thread, their show and hide notifications with them.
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
        return foregroundWithInstalledPeer(name);
    }

    /** A new display over a peer of the installed factory, in the foreground. */
    public static Display foregroundWithInstalledPeer(String name) {
        if (MIDPToolkit.getToolkit() == null) {
            new DevSimMidpToolkit();
        }
        Display display = Display.createInstance(name, false);
        display.constructing = false;
        switchTo(Display.foregroundDisplay, display);
        return display;
    }

    /** The display's peer. */
    public static NativeUIPeer peerOf(Display display) {
        return display.uiPeer;
    }

    /** Sends the display to the background. */
    public static void background(Display display) {
        switchTo(display, null);
    }

    /** Hands the front from one display to another, as the scheduler does. */
    public static void switchTo(Display from, Display to) {
        Display.switchDisplays(from, to);
        if (from != null) {
            Display.deliverNotifications(from);
        }
        if (to != null) {
            Display.deliverNotifications(to);
        }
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
