package com.vorx.ams.session;

import com.vorx.ams.Localizer;
import com.vorx.midp.lcdui.LcduiAccess;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.midlet.MIDlet;

/**
 * The application manager's error dialogue: a MIDlet of its own that shows one error alert
 * over the running session and ends when its command is chosen. The scheduler exempts it
 * from the spawn limit and makes its display trusted.
 */
public final class Dialogue extends MIDlet implements CommandListener {
    private static final String CLASS_NAME = "com.vorx.ams.session.Dialogue";

    private final String title;
    private final String text;

    private Dialogue(String title, String text) {
        this.title = title;
        this.text = text;
    }

    /** Shows the error; the title may be null, the text not. */
    public static void show(String title, String text) {
        if (text == null) {
            throw new NullPointerException();
        }
        Display display = LcduiAccess.lcdui().displayGetOrCreate(CLASS_NAME, false);
        new Dialogue(title, text);
        LcduiAccess.lcdui().displayEndConstruction(display);
    }

    protected void startApp() {
        Alert alert = new Alert(title, text, null, AlertType.ERROR);
        alert.setTimeout(Alert.FOREVER);
        alert.addCommand(Localizer.makeCommand(9, 227, Command.OK, 1));
        alert.setCommandListener(this);
        Display.getDisplay(this).setCurrent(alert);
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void commandAction(Command c, Displayable d) {
        notifyDestroyed();
    }
}
