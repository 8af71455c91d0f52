package com.vorx.security;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;

/**
 * What a suite's settings screens need of the application manager that opened them: its
 * display, the commands that switch between the settings screens, and the way back to the
 * manager's screen they were opened from.
 */
public interface SuiteSettingsHost {
    /** The manager's display, on which the settings screens are shown. */
    Display getDisplay();

    /** Adds every settings-screen command but own, then the manager's Cancel, to screen. */
    void addScreenCommands(Command own, Displayable screen);

    /** Opens the settings screen of a screen command; false for any other command. */
    boolean openScreen(Command c);

    /** Shows the manager's screen the settings were opened from. */
    void returnToManager();
}
