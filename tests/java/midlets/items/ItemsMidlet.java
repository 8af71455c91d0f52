import java.util.Calendar;
import java.util.Date;
import java.util.TimeZone;
import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;
import javax.microedition.midlet.MIDlet;

/**
 * A List menu leading to a Form of every item kind. It prints what it receives: "menu" and
 * "form" once each screen is shown, "select" and the element chosen in the menu, "state",
 * the item's label and its value for each item state change, "command" and the label of
 * each command; "Show" prints every value ("values ..."), "Back" returns to the menu and
 * "Exit" ends the MIDlet.
 */
public class ItemsMidlet extends MIDlet implements CommandListener, ItemStateListener {
    private final Command show = new Command("Show", Command.SCREEN, 1);
    private final Command back = new Command("Back", Command.BACK, 1);
    private final Command about = new Command("About", Command.SCREEN, 1);
    private final Command exit = new Command("Exit", Command.EXIT, 1);
    private Display display;
    private List menu;
    private Form form;
    private ChoiceGroup size;
    private ChoiceGroup toppings;
    private ChoiceGroup colour;
    private Gauge volume;
    private DateField day;

    protected void startApp() {
        display = Display.getDisplay(this);
        menu = new List("Menu", Choice.IMPLICIT, new String[] {"Settings", "Form", "Help"}, null);
        menu.addCommand(about);
        menu.addCommand(exit);
        menu.setCommandListener(this);
        form = makeForm();
        display.setCurrent(menu);
        announce(menu, "menu");
    }

    private Form makeForm() {
        Form f = new Form("Every item");
        size = new ChoiceGroup("Size", Choice.EXCLUSIVE, new String[] {"Small", "Medium", "Large"},
                null);
        toppings = new ChoiceGroup("Toppings", Choice.MULTIPLE, new String[] {"Cheese", "Olives"},
                null);
        colour = new ChoiceGroup("Colour", Choice.POPUP, new String[] {"Red", "Green", "Blue"}, null);
        volume = new Gauge("Volume", true, 10, 5);
        Gauge working = new Gauge("Working", false, Gauge.INDEFINITE, Gauge.CONTINUOUS_IDLE);
        TimeZone gmt = TimeZone.getTimeZone("GMT");
        day = new DateField("Day", DateField.DATE, gmt);
        Calendar c = Calendar.getInstance(gmt);
        c.setTime(new Date(0));
        c.set(Calendar.YEAR, 2025);
        c.set(Calendar.MONTH, Calendar.DECEMBER);
        c.set(Calendar.DATE, 24);
        day.setDate(c.getTime());
        Image logo = Image.createImage(24, 16);
        Graphics g = logo.getGraphics();
        g.setColor(0x2040D0);
        g.fillRect(0, 0, 24, 16);
        g.setColor(0xF0D020);
        g.fillRect(8, 4, 8, 8);
        StringItem note = new StringItem("Note", "Items of every kind");
        note.setFont(Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_LARGE));
        f.append(size);
        f.append(toppings);
        f.append(colour);
        f.append(volume);
        f.append(working);
        f.append(day);
        f.append(new ImageItem("Logo", logo, Item.LAYOUT_DEFAULT, "logo"));
        f.append(new Spacer(10, 10));
        f.append(note);
        f.addCommand(show);
        f.addCommand(back);
        f.setCommandListener(this);
        f.setItemStateListener(this);
        return f;
    }

    /** Prints the word once the screen is shown and has had a moment to be drawn. */
    private void announce(final Displayable d, final String word) {
        new Thread() {
            public void run() {
                try {
                    while (!d.isShown()) {
                        Thread.sleep(20);
                    }
                    Thread.sleep(1500);
                } catch (InterruptedException e) {
                    return;
                }
                System.out.println(word);
            }
        }.start();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void commandAction(Command c, Displayable d) {
        if (c == List.SELECT_COMMAND) {
            String chosen = menu.getString(menu.getSelectedIndex());
            System.out.println("select " + chosen);
            if (chosen.equals("Form")) {
                display.setCurrent(form);
                announce(form, "form");
            }
            return;
        }
        System.out.println("command " + c.getLabel());
        if (c == exit) {
            notifyDestroyed();
        } else if (c == back) {
            display.setCurrent(menu);
        } else if (c == show) {
            System.out.println("values Size=" + size.getSelectedIndex() + " Toppings="
                    + flags(toppings) + " Colour=" + colour.getString(colour.getSelectedIndex())
                    + " Volume=" + volume.getValue() + " Day=" + day.getDate().getTime());
        }
    }

    public void itemStateChanged(Item item) {
        String value;
        if (item == toppings) {
            value = flags(toppings);
        } else if (item instanceof ChoiceGroup) {
            value = String.valueOf(((ChoiceGroup) item).getSelectedIndex());
        } else if (item instanceof Gauge) {
            value = String.valueOf(((Gauge) item).getValue());
        } else {
            value = String.valueOf(((DateField) item).getDate().getTime());
        }
        System.out.println("state " + item.getLabel() + " " + value);
    }

    private static String flags(ChoiceGroup group) {
        boolean[] f = new boolean[group.size()];
        group.getSelectedFlags(f);
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < f.length; i++) {
            out.append(f[i] ? 'X' : '_');
        }
        return out.toString();
    }
}
