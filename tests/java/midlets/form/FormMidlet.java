import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.Ticker;
import javax.microedition.midlet.MIDlet;

/**
 * A Form of string items and a custom item (three bars it paints itself) with two commands on the soft keys: "Edit" changes the text of
 * the second item and shows a modal alert with an "OK" command over the form; "OK" shows a
 * timed alert with a ticker that goes back to the form by itself; "Exit" ends the MIDlet. It prints its
 * callbacks: "shown N" once the form with N items is current, "size W H" for each size
 * change, "command" and the label of each command, "alert" once the modal alert is shown
 * and "edited" once the form is back.
 */
public class FormMidlet extends MIDlet implements CommandListener {
    private final Command edit = new Command("Edit", Command.SCREEN, 1);
    private final Command exit = new Command("Exit", Command.EXIT, 1);
    private final Command ok = new Command("OK", Command.OK, 1);
    private final StringItem status = new StringItem("Status", "waiting");
    private final Bars bars = new Bars();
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
        form.append(bars);
        form.addCommand(edit);
        form.addCommand(exit);
        form.setCommandListener(this);
        display.setCurrent(form);
        sayOncePainted("shown " + form.size(), 0);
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
            saved.setTicker(new Ticker("Saved just now"));
            int paints = bars.paints;
            display.setCurrent(saved, form);
            sayOncePainted("edited", paints);
        }
    }

    /**
     * Prints the line once the form is current and its custom item was painted more than
     * `paints` times (the item paints after the form is shown, through its own events).
     */
    private void sayOncePainted(final String line, final int paints) {
        new Thread() {
            public void run() {
                while (display.getCurrent() != form || bars.paints <= paints) {
                    try {
                        Thread.sleep(50);
                    } catch (InterruptedException e) {
                        return;
                    }
                }
                say(line);
            }
        }.start();
    }

    /** Three bars in red, green and blue, shorter one after the other. */
    private static final class Bars extends CustomItem {
        volatile int paints;

        Bars() {
            super("Bars");
        }

        protected int getMinContentWidth() {
            return 60;
        }

        protected int getMinContentHeight() {
            return 30;
        }

        protected int getPrefContentWidth(int height) {
            return 120;
        }

        protected int getPrefContentHeight(int width) {
            return 40;
        }

        protected void paint(Graphics g, int w, int h) {
            int[] colours = {0xC03030, 0x30A030, 0x3050C0};
            for (int i = 0; i < colours.length; i++) {
                g.setColor(colours[i]);
                g.fillRect(0, i * (h / 3), w - i * 20, h / 3 - 4);
            }
            paints++;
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
