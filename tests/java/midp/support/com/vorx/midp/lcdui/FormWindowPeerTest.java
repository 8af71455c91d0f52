package com.vorx.midp.lcdui;

import harness.Check;
import harness.Test;
import java.util.Enumeration;
import java.util.TimeZone;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.DisplayDriver;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemCommandListener;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TestCanvas;
import javax.microedition.lcdui.TestCustomItem;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;
import javax.microedition.lcdui.Ticker;
import midp.WindowKeys;

/**
 * The form window's peer against the real form window: the id tables, the ids a switch
 * hands out and takes back, and native-form events decoded into canvas, list and item
 * callbacks, late ones included.
 */
public class FormWindowPeerTest implements Test {
    private final StringBuffer commands = new StringBuffer();
    private FormWindowPeer peer;

    public void run() {
        idMap();
        FormWindowPeer.install();
        Display display = DisplayDriver.foregroundWithInstalledPeer("F");
        peer = (FormWindowPeer) DisplayDriver.peerOf(display);
        try {
            switches(display);
            formItems(display);
            itemCommands(display);
            customItems(display);
            lateSwitches(display);
            alerts(display);
            lists(display);
            itemEvents(display);
            indicators(display);
            printouts(display);
            overrides(display);
        } finally {
            DisplayDriver.background(display);
        }
    }

    private void idMap() {
        NativeUIIdMap map = new NativeUIIdMap(16);
        Check.equal("16 buckets for 16", 16, map.capacity());
        for (int i = 1; i <= 12; i++) {
            map.put(i * 7, "v" + i);
        }
        Check.equal("12 entries fit", 16, map.capacity());
        map.put(1000, "v13");
        Check.equal("the 13th doubles", 32, map.capacity());
        for (int i = 1; i <= 12; i++) {
            Check.equal("kept over the doubling " + i, "v" + i, map.get(i * 7));
        }
        Check.equal("a key replaced answers the old value", "v13", map.put(1000, "w"));
        Check.equal("and holds the new", "w", map.get(1000));
        Check.equal("a negative key", null, map.get(-5));
        int[] keys = map.keys();
        Enumeration e = map.elements();
        for (int i = 0; i < keys.length; i++) {
            Check.equal("values in key order " + i, map.get(keys[i]), e.nextElement());
        }
        Check.that(!e.hasMoreElements(), "nothing after the last value");
        NativeUIIdMap small = new NativeUIIdMap(0);
        Check.equal("at least two buckets", 2, small.capacity());
        small.put(3, "a");
        Check.equal("printed", "{3=a}", small.toString());
        small.clear();
        Check.equal("cleared", "{}", small.toString());
        try {
            small.put(1, null);
            Check.fail("a null value");
        } catch (NullPointerException expected) {
        }
        try {
            new NativeUIIdMap(-1);
            Check.fail("a negative capacity");
        } catch (IllegalArgumentException expected) {
        }
    }

    /**
     * A List shown natively: its id is the native list's, its size the screen's, and the
     * user's selection, cursor and select command come back as events; late ones are
     * dropped.
     */
    private void lists(Display display) {
        final StringBuffer focus = new StringBuffer();
        List list = new List("menu", Choice.IMPLICIT, new String[] {"a", "b", "c"}, null);
        list.setSelectedIndex(1, true);
        list.setCommandListener(listener());
        LcduiAccess.lcdui().listSetListFocusListener(list, new ListFocusListener() {
            public void focusChanged(int index, List l) {
                focus.append(index).append(' ');
            }
        });
        DisplayDriver.show(display, list);
        int listId = id(list);
        Check.that(listId >= 0x10000000, "the list's id is its native handle");
        Check.equal("its focus at the selected element", "1 ", focus.toString());
        Check.equal("as large as the screen", "240 320", list.getWidth() + " " + list.getHeight());
        event(new int[] {NativeUIEvent.LIST_SELECTION, listId, 2, 1});
        Check.equal("the user's selection", 2, list.getSelectedIndex());
        event(new int[] {NativeUIEvent.LIST_FOCUS, listId, 0});
        Check.equal("the cursor heard", "1 0 ", focus.toString());
        event(new int[] {NativeUIEvent.COMMAND, listId, id(List.SELECT_COMMAND)});
        Check.equal("the select command", " on menu\n", takeCommands());
        list.append("d", null);
        list.delete(0);
        Check.equal("changes while shown", "bcd", list.getString(0) + list.getString(1)
                + list.getString(2));
        DisplayDriver.show(display, new Form("after"));
        event(new int[] {NativeUIEvent.LIST_SELECTION, listId, 0, 1});
        Check.equal("a late selection is dropped", 1, list.getSelectedIndex());
    }

    /** The user's changes of choice groups, gauges and date fields, decoded. */
    private void itemEvents(Display display) {
        final StringBuffer heard = new StringBuffer();
        ChoiceGroup group = new ChoiceGroup("g", Choice.MULTIPLE, new String[] {"x", "y"}, null);
        Gauge gauge = new Gauge("v", true, 10, 1);
        DateField date = new DateField("d", DateField.DATE_TIME, TimeZone.getTimeZone("GMT"));
        Gauge busy = new Gauge("b", false, 10, 2);
        Form form = new Form("items", new Item[] {group, gauge, date, busy});
        form.setItemStateListener(new ItemStateListener() {
            public void itemStateChanged(Item item) {
                heard.append(item.getLabel());
            }
        });
        DisplayDriver.show(display, form);
        Check.that(id(group) != -1 && id(gauge) != -1 && id(date) != -1, "every kind made");
        event(new int[] {NativeUIEvent.CHOICE_CHANGED, id(group), 1, 1});
        event(new int[] {NativeUIEvent.GAUGE_CHANGED, id(gauge), 7});
        event(new int[] {NativeUIEvent.DATE_CHANGED, id(date), 0, 0xFFFFFFFF});
        DisplayDriver.handleEvents(display);
        Check.equal("each heard once", "gvd", heard.toString());
        Check.that(group.isSelected(1) && gauge.getValue() == 7, "the values taken");
        Check.equal("the low half unsigned", 4294967295L - 4294967295L % 60000,
                date.getDate().getTime());
        busy.setMaxValue(Gauge.INDEFINITE);
        Check.equal("a shown gauge becomes indefinite", 0, busy.getValue());
        DisplayDriver.show(display, new Form("after"));
        event(new int[] {NativeUIEvent.GAUGE_CHANGED, id(gauge), 3});
        Check.equal("a late value is dropped", 7, gauge.getValue());
    }

    /** An alert's indicator gauge gets a native gauge while shown; a new one takes its place. */
    private void indicators(Display display) {
        Alert alert = new Alert("busy", "Working", null, null);
        Gauge first = new Gauge(null, false, Gauge.INDEFINITE, Gauge.CONTINUOUS_RUNNING);
        alert.setIndicator(first);
        DisplayDriver.show(display, alert);
        Check.that(id(first) != -1, "the indicator shown with the alert");
        first.setValue(Gauge.INCREMENTAL_UPDATING);
        Gauge second = new Gauge(null, false, 100, 40);
        alert.setIndicator(second);
        Check.that(id(first) == -1 && id(second) != -1, "a new indicator takes the old one's place");
        second.setValue(60);
        alert.setIndicator(null);
        Check.equal("none", -1, id(second));
        DisplayDriver.show(display, new Form("after"));
    }

    private static int id(Object o) {
        Object data = o instanceof Command ? LcduiAccess.lcdui().commandGetData((Command) o)
                : o instanceof Item ? LcduiAccess.lcdui().itemGetData((Item) o)
                : LcduiAccess.lcdui().displayableGetData((Displayable) o);
        return data == null ? -1 : ((Integer) data).intValue();
    }

    private CommandListener listener() {
        return new CommandListener() {
            public void commandAction(Command c, Displayable d) {
                commands.append(c.getLabel()).append(" on ").append(d.getTitle()).append('\n');
            }
        };
    }

    private String takeCommands() {
        String s = commands.toString();
        commands.setLength(0);
        return s;
    }

    private void event(int[] words) {
        Object[] args = new Object[words.length];
        for (int i = 0; i < words.length; i++) {
            args[i] = new int[] {words[i]};
        }
        new NativeUIEvent(peer, args).run();
    }

    /**
     * The soft keys pressed on the window system reach the canvas's listener through the
     * form window's menu bar, the event queue, the dispatcher and the display's serial calls.
     */
    private void softKeys(Display display) {
        Check.equal("the left soft key: the first command", "Later on b\n",
                commandAfter(display, WindowKeys.LEFT_SOFT_KEY));
        Check.equal("the right soft key: the second", "Exit on b\n",
                commandAfter(display, WindowKeys.RIGHT_SOFT_KEY));
    }

    private String commandAfter(Display display, int key) {
        WindowKeys.press(key);
        for (int i = 0; i < 500 && commands.length() == 0; i++) {
            try {
                Thread.sleep(10);
            } catch (InterruptedException e) {
                break;
            }
            DisplayDriver.handleEvents(display);
        }
        return takeCommands();
    }

    /** A form's string items get native ids while shown and lose them as they go. */
    private void formItems(Display display) {
        StringItem a = new StringItem("A", "one");
        StringItem b = new StringItem(null, "two");
        StringItem c = new StringItem("C", "three");
        b.setItemCommandListener(new ItemCommandListener() {
            public void commandAction(Command command, Item item) {
                commands.append("item ").append(command == null ? "none" : command.getLabel())
                        .append('\n');
            }
        });
        Form form = new Form("f", new Item[] {a, b});
        Check.equal("no id before it is shown", -1, id(a));
        DisplayDriver.show(display, form);
        Check.that(id(a) != -1 && id(b) != -1 && id(a) != id(b), "each item an id of its own");
        Check.equal("a form below the bars", 268, form.getHeight());
        int formId = id(form);
        int itemB = id(b);
        event(new int[] {NativeUIEvent.ITEM_COMMAND, itemB, 0});
        Check.equal("an item command of a shown item", "item none\n", takeCommands());
        form.append(c);
        Check.that(id(c) != -1, "an item appended to the shown form gets an id");
        form.delete(0);
        Check.equal("a deleted item loses its id", -1, id(a));
        Check.equal("the others keep theirs", itemB, id(b));
        b.setText("changed");
        b.setLabel("B");
        form.deleteAll();
        Check.equal("deleteAll takes every id", "-1 -1", id(b) + " " + id(c));
        Check.equal("the form keeps its screen", formId, id(form));
        DisplayDriver.show(display, new TestCanvas("after"));
        event(new int[] {NativeUIEvent.ITEM_COMMAND, itemB, 0});
        Check.equal("an item command after the switch is dropped", "", takeCommands());
    }

    /** The item's log once it holds that text, the display's event work run meanwhile. */
    private static String awaitLog(Display display, TestCustomItem item, String text) {
        StringBuffer log = new StringBuffer();
        for (int i = 0; i < 500 && log.toString().indexOf(text) < 0; i++) {
            DisplayDriver.handleEvents(display);
            log.append(item.take());
            if (log.toString().indexOf(text) < 0) {
                try {
                    Thread.sleep(10);
                } catch (InterruptedException e) {
                    break;
                }
            }
        }
        return log.toString();
    }

    /**
     * A custom item on a shown form: made at its preferred size, then told its size, shown
     * and painted through the native-form events; keys, pointer and traversals decoded;
     * repaints coalesced; a new preferred size brings a new size and a paint.
     */
    private void customItems(Display display) {
        TestCustomItem item = new TestCustomItem("Custom");
        Check.equal("pointer, drags and repeats on this display", 0xFF, item.modes());
        item.askRepaint();
        item.askInvalidate();
        Form form = new Form("custom", new Item[] {item});
        DisplayDriver.show(display, form);
        Check.equal("shown with its form, then sized and painted (white, then the colour restored)",
                "showNotify\nsize 80x30\npaint 80x30 colour 0\n", awaitLog(display, item, "paint"));
        int id = id(item);
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_KEY, id, 53, 0});
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_KEY, id, 53, 1});
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_KEY, id, 53, 2});
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_KEY, id, 53, 9});
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_POINTER, id, 4, 5, 0});
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_POINTER, id, 6, 5, 1});
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_POINTER, id, 6, 7, 2});
        Check.equal("keys and the pointer", "pressed 53\nrepeated 53\nreleased 53\n"
                + "pointerPressed 4 5\npointerDragged 6 5\npointerReleased 6 7\n", item.take());
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_PAINT, id, 0, 30});
        Check.equal("an item without area paints nothing", "", item.take());
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_TRAVERSE, id, 6, 240, 268, 0, 0, 80, 30});
        Check.equal("a traversal refused leaves at once", "traverse 6 240x268 80x30\ntraverseOut\n",
                item.take());
        item.traverseAnswer = true;
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_TRAVERSE, id, 1, 240, 268, 0, 0, 80, 30});
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_TRAVERSE_OUT, id});
        Check.equal("one taken, then left", "traverse 1 240x268 80x30\ntraverseOut\n", item.take());
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_HIDE, id});
        item.askRepaint();
        DisplayDriver.handleEvents(display);
        Check.equal("hidden: no repaint", "hideNotify\n", item.take());
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_SHOW, id});
        item.askRepaint();
        item.askRepaint();
        Check.equal("two repaints paint once", "showNotify\npaint 80x30 colour 0\n",
                awaitLog(display, item, "paint"));
        DisplayDriver.handleEvents(display);
        Check.equal("and only once", "", item.take());
        item.prefWidth = 100;
        item.askInvalidate();
        Check.equal("a new preferred size: a traversal in place, the size and a paint",
                "traverse 0 240x320 80x30\nsize 100x30\npaint 100x30 colour 0\n",
                awaitLog(display, item, "paint"));
        DisplayDriver.show(display, new TestCanvas("away"));
        Check.equal("hidden with its form; the switch leaves the item the traversal entered",
                "hideNotify\ntraverseOut\n", item.take());
        event(new int[] {NativeUIEvent.CUSTOM_ITEM_KEY, id, 53, 0});
        Check.equal("an event after the switch is dropped", "", item.take());
    }

    /**
     * A switch to a form whose custom item is still asked its size when another display comes
     * to the front (a system question, an alert) draws nothing over that screen: the form is
     * kept as the display's screen and shown once the display is back in front.
     */
    private void lateSwitches(Display display) {
        Displayable[] covers = {
            new Form("question", new Item[] {new StringItem(null, "Allow it?")}),
            new Alert("alert", "Over the MIDlet", null, null)
        };
        for (int i = 0; i < covers.length; i++) {
            final Displayable cover = covers[i];
            final Display[] system = new Display[1];
            TestCustomItem slow = new TestCustomItem("slow");
            slow.duringSizeQuestion = new Runnable() {
                public void run() {
                    system[0] = DisplayDriver.foregroundWithInstalledPeer("S");
                    DisplayDriver.show(system[0], cover);
                }
            };
            Form form = new Form("late", new Item[] {slow});
            DisplayDriver.show(display, form);
            String over = " over the " + cover.getTitle();
            Check.equal("the late switch draws nothing" + over, -1, id(form));
            Check.that(id(cover) != -1 && display.getCurrent() == form,
                    "the cover stays and the switch is kept" + over);
            DisplayDriver.switchTo(system[0], display);
            Check.that(id(form) != -1 && id(slow) != -1, "the form shown back in front" + over);
            Check.equal("the cover gone", -1, id(cover));
        }
    }

    /**
     * Item commands: a plain string item with commands is made again as a hyperlink (a new
     * id), further commands go to its native item; the default command joins the commands;
     * item command events reach the item's listener.
     */
    private void itemCommands(Display display) {
        StringItem link = new StringItem("Link", "www");
        link.setItemCommandListener(new ItemCommandListener() {
            public void commandAction(Command command, Item item) {
                commands.append("item ").append(command.getLabel()).append('\n');
            }
        });
        Form form = new Form("links", new Item[] {new StringItem(null, "first"), link});
        DisplayDriver.show(display, form);
        int plainId = id(link);
        Command go = new Command("Go", Command.ITEM, 1);
        link.addCommand(go);
        Check.equal("added once", 1, LcduiAccess.lcdui().itemGetCommandCount(link));
        link.addCommand(go);
        Check.equal("and once only", 1, LcduiAccess.lcdui().itemGetCommandCount(link));
        Check.equal("plain, as created", Item.PLAIN, link.getAppearanceMode());
        Check.equal("shown as a hyperlink", Item.HYPERLINK,
                LcduiAccess.lcdui().stringItemGetEffectiveMode(link));
        int linkId = id(link);
        Check.that(linkId != -1 && linkId != plainId, "made again with a new id");
        Check.that(id(go) >= 113, "the item command has an id");
        Command open = new Command("Open", Command.ITEM, 2);
        link.setDefaultCommand(open);
        Check.equal("the default command joins the commands", 2,
                LcduiAccess.lcdui().itemGetCommandCount(link));
        Check.equal("a second command keeps the item", linkId, id(link));
        event(new int[] {NativeUIEvent.ITEM_COMMAND, linkId, id(open)});
        Check.equal("an item command event", "item Open\n", takeCommands());
        link.setDefaultCommand(null);
        Check.equal("a null default leaves the commands", 2,
                LcduiAccess.lcdui().itemGetCommandCount(link));
        link.removeCommand(null);
        link.removeCommand(new Command("Absent", Command.ITEM, 1));
        link.removeCommand(go);
        link.removeCommand(open);
        Check.equal("plain again without commands", Item.PLAIN,
                LcduiAccess.lcdui().stringItemGetEffectiveMode(link));
        Check.that(id(link) != linkId && id(link) != -1, "and made again");
        try {
            link.addCommand(null);
            Check.fail("a null command");
        } catch (NullPointerException expected) {
        }
    }

    /**
     * An alert's commands and time-out, and one shown over a screen: its dismiss command
     * goes back to that screen, a text that needs scrolling makes it modal.
     */
    private void alerts(Display display) {
        Alert plain = new Alert("plain");
        Check.equal("forever by default", Alert.FOREVER, plain.getTimeout());
        Check.equal("one command", 1, LcduiAccess.lcdui().displayableGetCommandCount(plain));
        Check.that(LcduiAccess.lcdui().displayableGetCommand(plain, 0) == Alert.DISMISS_COMMAND,
                "the dismiss command");
        Check.equal("whose label is empty", "", Alert.DISMISS_COMMAND.getLabel());
        int[] bad = {0, -1, -3};
        for (int i = 0; i < bad.length; i++) {
            try {
                plain.setTimeout(bad[i]);
                Check.fail("time-out " + bad[i]);
            } catch (IllegalArgumentException expected) {
            }
        }
        plain.setTimeout(1000);
        Check.equal("a time-out taken", 1000, plain.getTimeout());
        plain.addCommand(Alert.DISMISS_COMMAND);
        Check.equal("adding the dismiss command changes nothing", 1,
                LcduiAccess.lcdui().displayableGetCommandCount(plain));
        Command ok = new Command("OK", Command.OK, 1);
        Command no = new Command("No", Command.CANCEL, 1);
        plain.addCommand(ok);
        Check.that(LcduiAccess.lcdui().displayableGetCommand(plain, 0) == ok, "a command replaces it");
        Check.equal("one command keeps the time-out", 1000, plain.getTimeout());
        plain.addCommand(no);
        Check.equal("two make the alert modal", Alert.FOREVER, plain.getTimeout());
        plain.setTimeout(3000);
        Check.equal("for good", Alert.FOREVER, plain.getTimeout());
        plain.removeCommand(ok);
        plain.removeCommand(no);
        Check.that(LcduiAccess.lcdui().displayableGetCommandCount(plain) == 1
                && LcduiAccess.lcdui().displayableGetCommand(plain, 0) == Alert.DISMISS_COMMAND,
                "the last command removed brings the dismiss command back");
        try {
            AlertType.ERROR.playSound(null);
            Check.fail("playSound without a display");
        } catch (NullPointerException expected) {
        }
        Check.equal("type codes", "0 1 3 5 -1",
                NativeUIPeer.alertTypeCode(null) + " " + NativeUIPeer.alertTypeCode(AlertType.INFO)
                + " " + NativeUIPeer.alertTypeCode(AlertType.ERROR) + " "
                + NativeUIPeer.alertTypeCode(AlertType.CONFIRMATION) + " "
                + NativeUIPeer.alertTypeCode(new AlertType() { }));

        TestCanvas under = new TestCanvas("under");
        DisplayDriver.show(display, under);
        // Without a type, so that no sound is played (a beep would be a trace line).
        Alert alert = new Alert("Error", "Something failed", null, null);
        alert.setTimeout(5000);
        display.setCurrent(alert, under);
        DisplayDriver.handleEvents(display);
        Check.that(display.getCurrent() == alert, "the alert is shown");
        Check.that(id(alert) != -1, "with a screen id");
        StringBuffer tall = new StringBuffer();
        for (int i = 0; i < 40; i++) {
            tall.append("line\n");
        }
        alert.setString(tall.toString());
        Check.equal("content that scrolls makes it modal", Alert.FOREVER, alert.getTimeout());
        event(new int[] {NativeUIEvent.COMMAND, id(alert), id(Alert.DISMISS_COMMAND)});
        DisplayDriver.handleEvents(display);
        Check.that(display.getCurrent() == under, "the dismiss command goes back");
        Check.equal("the alert lost its id", -1, id(alert));
        Alert timed = new Alert("timed");
        timed.setTimeout(5000);
        display.setCurrent(timed, under);
        DisplayDriver.handleEvents(display);
        event(new int[] {NativeUIEvent.ALERT_SCROLLS, id(timed)});
        Check.equal("the form window's word that the content scrolls", Alert.FOREVER,
                timed.getTimeout());
        DisplayDriver.show(display, under);
    }

    /** The diagnostic printouts: tables in id order, a screen and an item with their values. */
    private void printouts(Display display) {
        StringItem text = new StringItem("Label", "text");
        Command go = new Command("Go", Command.SCREEN, 1);
        Command back = new Command("Back", Command.BACK, 1);
        Form form = new Form("printed", new Item[] {text});
        form.setTicker(new Ticker("news"));
        form.addCommand(go);
        form.addCommand(back);
        DisplayDriver.show(display, form);
        Check.equal("a form", "javax.microedition.lcdui.Form\n  title = printed\n"
                + "  ticker = news\n  size = 1\n", NativeUIPrinter.displayable(form));
        Check.equal("a string item", "javax.microedition.lcdui.StringItem\n  label = Label\n"
                + "  appearance = 0\n  string = text\n", NativeUIPrinter.item(text));
        Check.equal("no screen", "Displayable null\n", NativeUIPrinter.displayable(null));
        Check.equal("no item", "Item null\n", NativeUIPrinter.item(null));
        Check.equal("the tables", "Displayable/Item Map:\n  " + id(text) + " -> " + text
                + ":\"Label\"\nCommand Map:\n  113 -> " + go + ":\"Go\"\n  114 -> " + back
                + ":\"Back\"\n", NativeUIPrinter.tables(peer));
        Alert alert = new Alert("a", "message", null, null);
        Check.equal("an alert", "javax.microedition.lcdui.Alert\n  title = a\n"
                + "  string = message\n  timeout = -2\n", NativeUIPrinter.displayable(alert));
    }

    private void switches(Display display) {
        TestCanvas a = new TestCanvas("a");
        Command back = new Command("Back", Command.BACK, 1);
        Command ok = new Command("Ok", Command.OK, 1);
        a.addCommand(back);
        a.addCommand(ok);
        a.setCommandListener(listener());
        DisplayDriver.show(display, a);
        Check.equal("commands numbered from 113", 113, id(back));
        Check.equal("in the screen's order", 114, id(ok));
        int screenA = id(a);
        Check.that(screenA >= 0, "the canvas has a screen id");
        Check.equal("a canvas below the bars", 268, a.getHeight());
        Check.equal("as wide as the screen", 240, a.getWidth());
        a.take();

        event(new int[] {NativeUIEvent.COMMAND, screenA, 114});
        Check.equal("a command event", "Ok on a\n", takeCommands());
        event(new int[] {NativeUIEvent.KEY, screenA, 53, 0});
        event(new int[] {NativeUIEvent.KEY, screenA, 53, 1});
        event(new int[] {NativeUIEvent.KEY, screenA, 53, 2});
        event(new int[] {NativeUIEvent.KEY, screenA, 53, 7});
        Check.equal("key types", "pressed 53\nrepeated 53\nreleased 53\n", a.take());

        TestCanvas b = new TestCanvas("b");
        Command exit = new Command("Exit", Command.EXIT, 1);
        b.addCommand(exit);
        b.setCommandListener(listener());
        DisplayDriver.show(display, b);
        Check.equal("the old screen's commands lose their ids", -1, id(back));
        Check.equal("and the old screen its id", -1, id(a));
        Check.equal("numbered from 113 again", 113, id(exit));
        int screenB = id(b);
        Check.that(screenB > screenA, "screens are numbered on");
        a.take();
        b.take();

        event(new int[] {NativeUIEvent.COMMAND, screenA, 114});
        event(new int[] {NativeUIEvent.PAINT, screenA});
        event(new int[] {NativeUIEvent.KEY, screenA, 53, 0});
        Check.equal("late events of a screen gone", "", takeCommands() + a.take() + b.take());
        event(new int[] {NativeUIEvent.ITEM_COMMAND, 0x10000005, 113});
        Check.equal("a late item command finds no item and is dropped", "", takeCommands());
        event(new int[] {NativeUIEvent.PAINT, screenB});
        Check.equal("a paint event paints the canvas shown", "paint 0 0 240 268 painting colour 0\n", b.take());

        Command later = new Command("Later", Command.SCREEN, 1);
        b.addCommand(later);
        Check.equal("a command added to the shown screen", 114, id(later));
        softKeys(display);
        b.setFullScreenMode(true);
        Check.equal("full screen", 320, b.getHeight());
        b.setFullScreenMode(false);
        Check.equal("and back", 268, b.getHeight());
    }

    /** The getters of a suite's objects that the platform's screens must not call. */
    private final StringBuffer overridden = new StringBuffer();

    /**
     * A suite's subclasses whose getters block, lie or throw: showing their screens, items,
     * commands and ticker reads what was set, and calls none of the overrides (one that
     * blocked held the platform's threads: the End key and SIGTERM with them).
     */
    private void overrides(Display display) {
        Command command = new Command("Go", Command.OK, 1) {
            public String getLabel() {
                return called("Command.getLabel");
            }

            public String getLongLabel() {
                return called("Command.getLongLabel");
            }
        };
        StringItem item = new StringItem("Label", "text") {
            public String getText() {
                return called("StringItem.getText");
            }

            public String getLabel() {
                return called("Item.getLabel");
            }

            public int getLayout() {
                return calledInt("Item.getLayout");
            }
        };
        Gauge gauge = new Gauge("G", true, 10, 3) {
            public boolean isInteractive() {
                return calledInt("Gauge.isInteractive") != 0;
            }

            public int getMaxValue() {
                return calledInt("Gauge.getMaxValue");
            }

            public int getValue() {
                return calledInt("Gauge.getValue");
            }
        };
        TextField field = new TextField("T", "typed", 20, TextField.ANY) {
            public String getString() {
                return called("TextField.getString");
            }

            public int getConstraints() {
                return calledInt("TextField.getConstraints");
            }

            public int getMaxSize() {
                return calledInt("TextField.getMaxSize");
            }
        };
        DateField date = new DateField("D", DateField.DATE) {
            public int getInputMode() {
                return calledInt("DateField.getInputMode");
            }

            public java.util.Date getDate() {
                called("DateField.getDate");
                return null;
            }
        };
        date.setDate(new java.util.Date(0));
        ChoiceGroup group = new ChoiceGroup("C", Choice.EXCLUSIVE, new String[] {"a", "b"}, null) {
            public int size() {
                return calledInt("ChoiceGroup.size");
            }

            public String getString(int i) {
                return called("ChoiceGroup.getString");
            }

            public int getSelectedFlags(boolean[] flags) {
                return calledInt("ChoiceGroup.getSelectedFlags");
            }
        };
        Form form = new Form("Title", new Item[] {item, gauge, field, date, group}) {
            public String getTitle() {
                return called("Form.getTitle");
            }

            public int size() {
                return calledInt("Form.size");
            }

            public Item get(int i) {
                called("Form.get");
                return null;
            }

            public Ticker getTicker() {
                called("Displayable.getTicker");
                return null;
            }
        };
        form.addCommand(command);
        form.setTicker(new Ticker("news") {
            public String getString() {
                return called("Ticker.getString");
            }
        });
        DisplayDriver.show(display, form);
        Check.that(id(item) != -1, "the form's item is shown");
        Alert alert = new Alert("Alert", "words", null, null) {
            public String getString() {
                return called("Alert.getString");
            }

            public AlertType getType() {
                called("Alert.getType");
                return null;
            }

            public Gauge getIndicator() {
                called("Alert.getIndicator");
                return null;
            }
        };
        alert.setIndicator(new Gauge(null, false, 5, 1));
        DisplayDriver.show(display, alert);
        Check.that(id(alert) != -1, "the alert is shown");
        List list = new List("L", List.IMPLICIT, new String[] {"x", "y"}, null) {
            public int size() {
                return calledInt("List.size");
            }

            public String getString(int i) {
                return called("List.getString");
            }

            public int getSelectedFlags(boolean[] flags) {
                return calledInt("List.getSelectedFlags");
            }

            public int getSelectedIndex() {
                return calledInt("List.getSelectedIndex");
            }
        };
        DisplayDriver.show(display, list);
        Check.that(id(list) != -1, "the list is shown");
        TextBox box = new TextBox("B", "boxed", 30, TextField.ANY) {
            public String getString() {
                return called("TextBox.getString");
            }

            public int getConstraints() {
                return calledInt("TextBox.getConstraints");
            }

            public int getMaxSize() {
                return calledInt("TextBox.getMaxSize");
            }
        };
        DisplayDriver.show(display, box);
        Check.that(id(box) != -1, "the text box is shown");
        Check.equal("overrides the platform called", "", overridden.toString());
        DisplayDriver.show(display, new TestCanvas("after overrides"));
    }

    private String called(String getter) {
        overridden.append(getter).append(' ');
        throw new RuntimeException(getter + " was called");
    }

    private int calledInt(String getter) {
        called(getter);
        return 0;
    }
}
