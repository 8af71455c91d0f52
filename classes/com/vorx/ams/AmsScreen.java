package com.vorx.ams;

import com.vorx.security.PermissionSettingsForm;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;

/**
 * The base of the per-suite settings screens that the manager opens for a suite, and the
 * switch between them (the permission settings are the one screen there is). A screen
 * returns to the manager's screen it was opened from when it is saved or cancelled.
 */
public class AmsScreen {
    /** The settings screens' commands, made at the first open (Permissions is the one). */
    private static Command[] screens;

    private static Display display;
    private static Displayable back;
    private static Command cancel;
    private static SelectorEntry suite;

    protected AmsScreen() {
    }

    /**
     * Opens the first settings screen of suite on the manager's display; cancel (the
     * manager's Cancel command) and saving make back current again.
     */
    public static void open(Display display, Displayable back, Command cancel,
            SelectorEntry suite) {
        AmsScreen.display = display;
        AmsScreen.back = back;
        AmsScreen.cancel = cancel;
        AmsScreen.suite = suite;
        if (screens == null) {
            screens = new Command[] {Localizer.makeCommand(251, 147, Command.SCREEN, 1)};
        }
        handle(screens[0]);
    }

    /** Opens the settings screen of a screen command; false for any other command. */
    public static boolean handle(Command c) {
        if (screens != null && c == screens[0]) {
            new PermissionSettingsForm(c, suite).show();
            return true;
        }
        return false;
    }

    /** Adds every settings-screen command but own, then the manager's Cancel. */
    protected static void addCommandsExcept(Command own, Displayable screen) {
        for (int i = 0; i < screens.length; i++) {
            if (screens[i] != own) {
                screen.addCommand(screens[i]);
            }
        }
        screen.addCommand(cancel);
    }

    protected static Display display() {
        return display;
    }

    /** Shows the manager's screen the settings were opened from. */
    protected static void returnToManager() {
        display.setCurrent(back);
    }
}
