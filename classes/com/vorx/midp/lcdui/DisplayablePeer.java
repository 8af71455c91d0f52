package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Ticker;

/** What a displayable tells its native screen. */
public interface DisplayablePeer {
    /** The displayable became visible; item (or null) gets the focus. */
    void setShown(Display display, Displayable displayable, Object item);

    /** The displayable was hidden. */
    void setShownDone(Display display, Displayable displayable);

    void setTitle(Displayable displayable, String title);

    void setTicker(Displayable displayable, Ticker ticker, String text);

    /** A command was added. */
    void updateCommands(Displayable displayable, Command command);

    void commandRemoved(Displayable displayable, Command command);

    /** Rebuild the native menu. */
    void notifyCommandsChanged(Displayable displayable);

    void setCommandListener(Displayable displayable, CommandListener listener);
}
