package com.vorx.ams.screens;

import com.vorx.ams.Localizer;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.security.PermissionSettingsForm;
import com.vorx.security.SuiteSettingsHost;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;

/**
 * The per-suite settings screens that the manager opens for a suite as they see the manager:
 * the switch between them (the permission settings are the one screen there is) and the way
 * back. A screen returns to the manager's screen it was opened from when it is saved or
 * cancelled.
 */
public final class AmsScreen implements SuiteSettingsHost {
    /** The settings screens' commands, made at the first open (Permissions is the one). */
    private static Command[] screens;

    private final Display display;
    private final Displayable back;
    private final Command cancel;
    private final SelectorEntry suite;

    private AmsScreen(Display display, Displayable back, Command cancel, SelectorEntry suite) {
        this.display = display;
        this.back = back;
        this.cancel = cancel;
        this.suite = suite;
    }

    /**
     * Opens the first settings screen of suite on the manager's display; cancel (the
     * manager's Cancel command) and saving make back current again.
     */
    public static void open(Display display, Displayable back, Command cancel,
            SelectorEntry suite) {
        if (screens == null) {
            screens = new Command[] {Localizer.makeCommand(251, 147, Command.SCREEN, 1)};
        }
        new AmsScreen(display, back, cancel, suite).openScreen(screens[0]);
    }

    public boolean openScreen(Command c) {
        if (c == screens[0]) {
            new PermissionSettingsForm(c, suite, this).show();
            return true;
        }
        return false;
    }

    public void addScreenCommands(Command own, Displayable screen) {
        for (int i = 0; i < screens.length; i++) {
            if (screens[i] != own) {
                screen.addCommand(screens[i]);
            }
        }
        screen.addCommand(cancel);
    }

    public Display getDisplay() {
        return display;
    }

    public void returnToManager() {
        display.setCurrent(back);
    }
}
