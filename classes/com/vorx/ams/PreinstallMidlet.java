package com.vorx.ams;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.midlet.MIDlet;

/**
 * The application manager's part in a "-preinstall" run while the manager has no screens of
 * its own: it runs the preinstaller on its display, offers the cancel command and the error
 * alert, and ends when the run is over. It has no suite list, so the run always ends the
 * class side.
 */
public final class PreinstallMidlet extends MIDlet implements Preinstaller.Manager {
    private static Preinstaller last;

    private final Command cancel = Localizer.makeCommand(4, 4, Command.CANCEL, 10);
    private Display display;

    /** What the last run reported on the console for its failure, or null. */
    static String failure() {
        return last == null ? null : last.failure();
    }

    protected void startApp() {
        if (display != null) {
            return;
        }
        display = Display.getDisplay(this);
        last = new Preinstaller(this, display);
        new Thread(last).start();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public Command cancelCommand() {
        return cancel;
    }

    public void progressShown() {
    }

    public void showError(String message, CommandListener listener) {
        Alert alert = new Alert(Localizer.amsTextNoArgs(49), message, null, AlertType.ERROR);
        alert.setTimeout(Alert.FOREVER);
        if (listener != null) {
            alert.setCommandListener(listener);
        }
        display.setCurrent(alert);
    }

    public void showRootFolder() {
        exit();
    }

    public void exit() {
        destroyApp(true);
        notifyDestroyed();
    }
}
