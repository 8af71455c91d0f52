package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;

/** The native side of a display. */
public interface DisplayPeer {
    /** After the events of a switch made while the display was obscured. */
    void afterEvents(Display display);

    /**
     * Before a switch to displayable, with no lock held: asks the suite's objects what its
     * screen needs of them (a custom item's sizes), so that one that never answers holds only
     * the display's own thread, not the lock every display and the session need.
     */
    void prepare(Displayable displayable);

    /** Switches the native screen to displayable unless it is shown already. */
    void setCurrent(Display display, Displayable displayable);

    /** Stops native form events to the display and detaches its event thread. */
    void disableNativeEvents(Display display);

    /** Resumes native form events and attaches the display's event thread to the pump. */
    void enableNativeEvents(Display display);

    /** Lays the current screen out again for a new rotation. */
    void requestScreenRotation(Display display);
}
