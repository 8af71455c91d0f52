package com.vorx.midp.lcdui;

import harness.Check;
import harness.Test;
import java.util.Enumeration;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.DisplayDriver;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemCommandListener;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.LcduiAccessor;
import javax.microedition.lcdui.TestCanvas;
import midp.WindowKeys;

/**
 * The form window's peer against the real form window: the id tables, the ids a switch
 * hands out and takes back, and native-form events decoded into canvas callbacks, late ones
 * included.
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
            alerts(display);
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

    private static int id(Object o) {
        Object data = o instanceof Command ? LcduiAccessor.commandGetData((Command) o)
                : o instanceof Item ? LcduiAccessor.itemGetData((Item) o)
                : LcduiAccessor.displayableGetData((Displayable) o);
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

    /**
     * An alert's commands and time-out, and one shown over a screen: its dismiss command
     * goes back to that screen, a text that needs scrolling makes it modal.
     */
    private void alerts(Display display) {
        Alert plain = new Alert("plain");
        Check.equal("forever by default", Alert.FOREVER, plain.getTimeout());
        Check.equal("one command", 1, LcduiAccessor.displayableGetCommandCount(plain));
        Check.that(LcduiAccessor.displayableGetCommand(plain, 0) == Alert.DISMISS_COMMAND,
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
                LcduiAccessor.displayableGetCommandCount(plain));
        Command ok = new Command("OK", Command.OK, 1);
        Command no = new Command("No", Command.CANCEL, 1);
        plain.addCommand(ok);
        Check.that(LcduiAccessor.displayableGetCommand(plain, 0) == ok, "a command replaces it");
        Check.equal("one command keeps the time-out", 1000, plain.getTimeout());
        plain.addCommand(no);
        Check.equal("two make the alert modal", Alert.FOREVER, plain.getTimeout());
        plain.setTimeout(3000);
        Check.equal("for good", Alert.FOREVER, plain.getTimeout());
        plain.removeCommand(ok);
        plain.removeCommand(no);
        Check.that(LcduiAccessor.displayableGetCommandCount(plain) == 1
                && LcduiAccessor.displayableGetCommand(plain, 0) == Alert.DISMISS_COMMAND,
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
        // Without a type, so that no sound is played (a beep is a line on the debug output).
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
}
