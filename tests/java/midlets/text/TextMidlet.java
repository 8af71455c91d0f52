import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;
import javax.microedition.lcdui.Ticker;
import javax.microedition.midlet.MIDlet;

/**
 * Asks for text and prints what it reads back (every character outside printable ASCII as
 * \\uXXXX). First a TextBox "Note" with a ticker and the commands "Read" and "Form": "Read"
 * prints "box", the caret's position and the text, and takes the ticker away (its moving
 * text would make a picture of the screen depend on the moment); "Form" shows a Form of text
 * fields (any text, a four-digit PIN as a password, a decimal amount, a phone number) with
 * "Read", which prints "form" and each field's label and text and the number of item state
 * changes heard, and "Exit", which ends the MIDlet. It prints "shown box" and "shown form"
 * once each is current.
 */
public class TextMidlet extends MIDlet implements CommandListener, ItemStateListener {
    private final Command read = new Command("Read", Command.SCREEN, 1);
    private final Command toForm = new Command("Form", Command.SCREEN, 2);
    private final Command readForm = new Command("Read", Command.SCREEN, 1);
    private final Command exit = new Command("Exit", Command.EXIT, 1);
    private Display display;
    private TextBox box;
    private Form form;
    private int changes;

    protected void startApp() {
        display = Display.getDisplay(this);
        box = new TextBox("Note", null, 100, TextField.ANY);
        box.setTicker(new Ticker("Type a note"));
        box.addCommand(read);
        box.addCommand(toForm);
        box.setCommandListener(this);
        display.setCurrent(box);
        say("shown box");
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void commandAction(Command c, Displayable d) {
        if (c == exit) {
            notifyDestroyed();
        } else if (c == read) {
            System.out.println("box " + box.getCaretPosition() + " " + escaped(box.getString()));
            box.setTicker(null);
        } else if (c == toForm) {
            form = new Form("Account");
            form.append(new TextField("Name", null, 30, TextField.ANY));
            form.append(new TextField("PIN", null, 4, TextField.NUMERIC | TextField.PASSWORD));
            form.append(new TextField("Amount", null, 10, TextField.DECIMAL));
            form.append(new TextField("Phone", null, 20, TextField.PHONENUMBER));
            form.addCommand(readForm);
            form.addCommand(exit);
            form.setCommandListener(this);
            form.setItemStateListener(this);
            display.setCurrent(form);
            say("shown form");
        } else if (c == readForm) {
            StringBuffer line = new StringBuffer("form");
            for (int i = 0; i < form.size(); i++) {
                TextField field = (TextField) form.get(i);
                line.append(' ').append(field.getLabel()).append('=').append(escaped(field.getString()));
            }
            System.out.println(line + " changes " + changes);
        }
    }

    public void itemStateChanged(Item item) {
        changes++;
    }

    private static String escaped(String text) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c >= 32 && c < 127 && c != '\\') {
                out.append(c);
            } else {
                String hex = Integer.toHexString(c);
                out.append("\\u");
                for (int j = hex.length(); j < 4; j++) {
                    out.append('0');
                }
                out.append(hex);
            }
        }
        return out.toString();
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
