import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.StringItem;
import javax.microedition.midlet.MIDlet;

/**
 * A Form of string items with two commands on the soft keys: "Edit" changes the text of
 * the second item and shows a modal alert with an "OK" command over the form; "OK" shows a
 * timed alert that goes back to the form by itself; "Exit" ends the MIDlet. It prints its
 * callbacks: "shown N" once the form with N items is current, "size W H" for each size
 * change, "command" and the label of each command, "alert" once the modal alert is shown
 * and "edited" once the form is back.
 */
public class FormMidlet extends MIDlet implements CommandListener {
    private final Command edit = new Command("Edit", Command.SCREEN, 1);
    private final Command exit = new Command("Exit", Command.EXIT, 1);
    private final Command ok = new Command("OK", Command.OK, 1);
    private final StringItem status = new StringItem("Status", "waiting");
    private Display display;
    private Form form;

    protected void startApp() {
        display = Display.getDisplay(this);
        form = new Form("Details") {
            protected void sizeChanged(int w, int h) {
                System.out.println("size " + w + " " + h);
            }
        };
        form.append(new StringItem("Name", "Brevanic form"));
        form.append(status);
        form.append("A longer text that does not fit on one line wraps onto the next.");
        StringItem centred = new StringItem(null, "centred");
        centred.setLayout(Item.LAYOUT_CENTER);
        form.append(centred);
        form.addCommand(edit);
        form.addCommand(exit);
        form.setCommandListener(this);
        display.setCurrent(form);
        display.callSerially(new Runnable() {
            public void run() {
                System.out.println("shown " + form.size());
            }
        });
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void commandAction(Command c, Displayable d) {
        System.out.println("command " + c.getLabel());
        if (c == exit) {
            notifyDestroyed();
        } else if (c == edit) {
            status.setText("edited");
            Alert modal = new Alert("Stop", "The status was changed.", null, AlertType.ERROR);
            modal.setTimeout(Alert.FOREVER);
            modal.addCommand(ok);
            modal.setCommandListener(this);
            display.setCurrent(modal, form);
            say("alert");
        } else if (c == ok) {
            Alert saved = new Alert("Saved", "Back to the form in a moment.", null,
                    AlertType.INFO);
            saved.setTimeout(1000);
            display.setCurrent(saved, form);
            new Thread() {
                public void run() {
                    while (display.getCurrent() != form) {
                        try {
                            Thread.sleep(50);
                        } catch (InterruptedException e) {
                            return;
                        }
                    }
                    say("edited");
                }
            }.start();
        }
    }

    /** Prints the line once the screen switches asked for so far are done. */
    private void say(final String line) {
        display.callSerially(new Runnable() {
            public void run() {
                System.out.println(line);
            }
        });
    }
}
