package com.vorx.midp.lcdui;

import java.util.Enumeration;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Item;

/**
 * The native ids of the objects shown: one table each for screens, items and commands, and
 * the id every shown object keeps as an Integer in its data slot (null: not shown). Ids
 * live from the switch that made them to the next one, which forgets them all.
 */
final class PeerIds {
    final NativeUIIdMap items = new NativeUIIdMap(16);
    final NativeUIIdMap displayables = new NativeUIIdMap(16);
    final NativeUIIdMap commands = new NativeUIIdMap(16);

    Displayable displayable(int id) {
        return (Displayable) displayables.get(id);
    }

    Item item(int id) {
        return (Item) items.get(id);
    }

    Command command(int id) {
        return (Command) commands.get(id);
    }

    void putDisplayable(int id, Displayable d) {
        displayables.put(id, d);
        LcduiAccess.lcdui().displayableSetData(d, new Integer(id));
    }

    void putItem(int id, Item item) {
        items.put(id, item);
        LcduiAccess.lcdui().itemSetData(item, new Integer(id));
    }

    /** Gives the command an id unless it has one. */
    void registerCommand(Command c) {
        if (LcduiAccess.lcdui().commandGetData(c) instanceof Integer) {
            return;
        }
        int id = FormNatives.nextCommandId();
        commands.put(id, c);
        LcduiAccess.lcdui().commandSetData(c, new Integer(id));
    }

    /** Every shown object loses its id and the tables are emptied. */
    void forgetAll() {
        forget(commands);
        forget(items);
        forget(displayables);
    }

    private static void forget(NativeUIIdMap map) {
        for (Enumeration e = map.elements(); e.hasMoreElements();) {
            Object o = e.nextElement();
            if (o instanceof Command) {
                LcduiAccess.lcdui().commandSetData((Command) o, null);
            } else if (o instanceof Displayable) {
                LcduiAccess.lcdui().displayableSetData((Displayable) o, null);
            } else if (o instanceof Item) {
                LcduiAccess.lcdui().itemSetData((Item) o, null);
            }
        }
        map.clear();
    }

    /** The item's id; 0 while it has no native counterpart. */
    static int of(Item item) {
        Object data = LcduiAccess.lcdui().itemGetData(item);
        return data == null ? 0 : ((Integer) data).intValue();
    }

    /** The id of a registered command. */
    static int of(Command c) {
        return ((Integer) LcduiAccess.lcdui().commandGetData(c)).intValue();
    }

    /** The id of a command, or 0 when it has none. */
    static int ofOrZero(Command c) {
        Object id = c == null ? null : LcduiAccess.lcdui().commandGetData(c);
        return id instanceof Integer ? ((Integer) id).intValue() : 0;
    }

    /** The id of a shown displayable. */
    static int of(Displayable d) {
        return ((Integer) LcduiAccess.lcdui().displayableGetData(d)).intValue();
    }

    static boolean has(Displayable d) {
        return LcduiAccess.lcdui().displayableGetData(d) != null;
    }
}
