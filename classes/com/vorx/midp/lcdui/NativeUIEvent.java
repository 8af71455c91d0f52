package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.LcduiAccessor;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;

/**
 * One native-form event, decoded on the display's event thread into the LCDUI callback it
 * stands for. Its arguments are the event's code and then its values, each int as a
 * one-element int array. Events carry ids, not objects: an event whose screen or item is no
 * longer shown finds nothing and is dropped.
 */
final class NativeUIEvent implements Runnable, FormEventCodes {
    private final FormWindowPeer peer;
    private final Object[] args;
    private int position;

    NativeUIEvent(FormWindowPeer peer, Object[] args) {
        this.peer = peer;
        this.args = args;
    }

    int readInt() {
        return ((int[]) args[position++])[0];
    }

    boolean readBoolean() {
        return readInt() != 0;
    }

    /** The next argument, an int array, as flags (nonzero: true). */
    boolean[] readBooleans() {
        int[] values = (int[]) args[position++];
        boolean[] flags = new boolean[values.length];
        for (int i = 0; i < values.length; i++) {
            flags[i] = values[i] != 0;
        }
        return flags;
    }

    String readString() {
        return (String) args[position++];
    }

    public void run() {
        int code = readInt();
        switch (code) {
        case COMMAND: {
            Displayable d = peer.lookupDisplayable(readInt());
            Command c = peer.lookupCommand(readInt());
            if (d != null) {
                LcduiAccessor.displayableFireCommandAction(d, c);
            }
            break;
        }
        case ITEM_COMMAND: {
            // A command chosen just before its item went finds nothing: dropped.
            Item item = peer.lookupItem(readInt());
            Command c = peer.lookupCommand(readInt());
            if (item != null) {
                LcduiAccessor.itemFireCommandAction(item, c);
            }
            break;
        }
        case LIST_FLAGS:
        case LIST_SELECTION:
        case LIST_FOCUS:
            list(code);
            break;
        case CHOICE_FLAGS:
        case CHOICE_CHANGED:
            choiceGroup(code);
            break;
        case DATE_CHANGED: {
            Item item = peer.lookupItem(readInt());
            long high = readInt();
            long low = readInt() & 0xFFFFFFFFL;
            if (item instanceof DateField) {
                LcduiAccessor.dateFieldSetDateInternal((DateField) item,
                        WallClock.toDate((DateField) item, (high << 32) | low));
            }
            break;
        }
        case GAUGE_CHANGED: {
            Item item = peer.lookupItem(readInt());
            int value = readInt();
            if (item instanceof Gauge) {
                LcduiAccessor.gaugeSetValueInternal((Gauge) item, value);
            }
            break;
        }
        case PAINT: {
            Displayable d = peer.lookupDisplayable(readInt());
            if (d instanceof Canvas) {
                synchronized (peer.getGraphicsLock()) {
                    peer.paintDisplayable(d);
                }
            }
            break;
        }
        case PAINT_REGION: {
            Displayable d = peer.lookupDisplayable(readInt());
            int x = readInt();
            int y = readInt();
            int w = readInt();
            int h = readInt();
            if (d instanceof Canvas) {
                synchronized (peer.getGraphicsLock()) {
                    peer.paintDisplayableRegion((Canvas) d, x, y, w, h);
                }
            }
            break;
        }
        case KEY: {
            Displayable d = peer.lookupDisplayable(readInt());
            int keyCode = readInt();
            int type = readInt();
            if (d instanceof Canvas) {
                key((Canvas) d, keyCode, type);
            }
            break;
        }
        case POINTER: {
            Displayable d = peer.lookupDisplayable(readInt());
            int x = readInt();
            int y = readInt();
            int type = readInt();
            if (d instanceof Canvas) {
                pointer((Canvas) d, x, y, type);
            }
            break;
        }
        case ACTIVATE: {
            Display foreground = LcduiAccessor.foregroundDisplay();
            if (foreground != null) {
                LcduiAccessor.displaySetObscured(foreground, false);
            }
            break;
        }
        case DEACTIVATE: {
            Display foreground = LcduiAccessor.foregroundDisplay();
            if (foreground != null) {
                LcduiAccessor.displaySetObscured(foreground, true);
            }
            break;
        }
        case SIZE_CHANGED: {
            Displayable d = peer.lookupDisplayable(readInt());
            int w = readInt();
            int h = readInt();
            if (d != null) {
                LcduiAccessor.displayableFireSizeChanged(d, w, h);
            }
            break;
        }
        case ALERT_SCROLLS: {
            Displayable d = peer.lookupDisplayable(readInt());
            if (d instanceof Alert) {
                LcduiAccessor.alertSetContentScrolls((Alert) d);
            }
            break;
        }
        case FOCUS: {
            Displayable d = peer.lookupDisplayable(readInt());
            Item item = peer.lookupItem(readInt());
            if (d instanceof Form) {
                peer.focusItem((Form) d, item);
            }
            break;
        }
        case TEXT_BOX_CHANGED: {
            Displayable d = peer.lookupDisplayable(readInt());
            String text = readString();
            if (d instanceof TextBox) {
                try {
                    LcduiAccessor.textBoxSetTextInternal((TextBox) d, text);
                } catch (IllegalArgumentException e) {
                    // A text on its way to a valid one ("-" of "-5"): the last valid text stays,
                    // and the item state listener hears nothing.
                }
            }
            break;
        }
        case TEXT_FIELD_CHANGED: {
            Item item = peer.lookupItem(readInt());
            String text = readString();
            if (item instanceof TextField) {
                try {
                    LcduiAccessor.textFieldSetTextInternal((TextField) item, text);
                } catch (IllegalArgumentException e) {
                    // As for a text box: the last valid text stays.
                }
            }
            break;
        }
        case PRINT_TABLES:
            System.out.print(NativeUIPrinter.tables(peer));
            break;
        case PRINT_DISPLAYABLE:
            System.out.print(NativeUIPrinter.displayable(peer.lookupDisplayable(readInt())));
            break;
        case PRINT_ITEM:
            System.out.print(NativeUIPrinter.item(peer.lookupItem(readInt())));
            break;
        default:
            if (code >= CUSTOM_ITEM_PAINT && code <= CUSTOM_ITEM_TRAVERSE_OUT) {
                customItem(code);
            }
            break;
        }
    }

    /** A list's selection or cursor; dropped when the list is no longer shown. */
    private void list(int code) {
        Displayable d = peer.lookupDisplayable(readInt());
        if (!(d instanceof List)) {
            return;
        }
        List list = (List) d;
        if (code == LIST_FLAGS) {
            boolean[] flags = readBooleans();
            int start = readInt();
            LcduiAccessor.listSetSelectedFlagsInternal(list, flags, start, readInt());
        } else if (code == LIST_SELECTION) {
            int index = readInt();
            LcduiAccessor.listSetSelectedIndexInternal(list, index, readBoolean());
        } else {
            LcduiAccessor.listFireFocusChanged(list, readInt());
        }
    }

    /** A choice group's selection; dropped when the group is no longer shown. */
    private void choiceGroup(int code) {
        Item item = peer.lookupItem(readInt());
        if (!(item instanceof ChoiceGroup)) {
            return;
        }
        ChoiceGroup group = (ChoiceGroup) item;
        if (code == CHOICE_FLAGS) {
            boolean[] flags = readBooleans();
            int start = readInt();
            LcduiAccessor.choiceGroupSetSelectedFlagsInternal(group, flags, start, readInt());
        } else {
            int index = readInt();
            LcduiAccessor.choiceGroupSetSelectedIndexInternal(group, index, readBoolean());
        }
    }

    /**
     * The custom item events. An item no longer shown (ids go with every switch) finds
     * nothing, and the event is dropped.
     */
    private void customItem(int code) {
        Item found = peer.lookupItem(readInt());
        if (!(found instanceof CustomItem)) {
            return;
        }
        CustomItem item = (CustomItem) found;
        switch (code) {
        case CUSTOM_ITEM_PAINT: {
            int w = readInt();
            int h = readInt();
            peer.paintCustomItem(item, w, h);
            break;
        }
        case CUSTOM_ITEM_PAINT_AGAIN: {
            position += 4;
            int w = readInt();
            int h = readInt();
            peer.paintCustomItem(item, w, h);
            break;
        }
        case CUSTOM_ITEM_KEY: {
            int keyCode = readInt();
            LcduiAccessor.customItemFireKey(item, readInt(), keyCode);
            break;
        }
        case CUSTOM_ITEM_POINTER: {
            int x = readInt();
            int y = readInt();
            LcduiAccessor.customItemFirePointer(item, readInt(), x, y);
            break;
        }
        case CUSTOM_ITEM_HIDE:
            LcduiAccessor.customItemFireHideNotify(item);
            break;
        case CUSTOM_ITEM_SHOW:
            LcduiAccessor.customItemFireShowNotify(item);
            break;
        case CUSTOM_ITEM_SIZE: {
            int w = readInt();
            LcduiAccessor.customItemFireSizeChanged(item, w, readInt());
            break;
        }
        case CUSTOM_ITEM_TRAVERSE: {
            int direction = readInt();
            int viewportWidth = readInt();
            int viewportHeight = readInt();
            int[] visible = new int[4];
            for (int i = 0; i < 4; i++) {
                visible[i] = readInt();
            }
            peer.traverse(item, direction, viewportWidth, viewportHeight, visible);
            break;
        }
        default:
            peer.traversedOut(item);
            break;
        }
    }

    private static void key(Canvas canvas, int code, int type) {
        switch (type) {
        case 0:
            LcduiAccessor.canvasFireKeyPressed(canvas, code);
            break;
        case 1:
            LcduiAccessor.canvasFireKeyRepeated(canvas, code);
            break;
        case 2:
            LcduiAccessor.canvasFireKeyReleased(canvas, code);
            break;
        default:
            break;
        }
    }

    private static void pointer(Canvas canvas, int x, int y, int type) {
        switch (type) {
        case 0:
            LcduiAccessor.canvasFirePointerPressed(canvas, x, y);
            break;
        case 1:
            LcduiAccessor.canvasFirePointerDragged(canvas, x, y);
            break;
        case 2:
            LcduiAccessor.canvasFirePointerReleased(canvas, x, y);
            break;
        default:
            break;
        }
    }
}
