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
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;

/**
 * One native-form event, decoded on the display's event thread into the LCDUI callback it
 * stands for. Its arguments are the event's code and then its values, each int as a
 * one-element int array; the generated decode reads them in their declared order and calls
 * the event's handler below. Events carry ids, not objects: an event whose screen or item is
 * no longer shown finds nothing and is dropped.
 */
final class NativeUIEvent extends FormEvents implements Runnable {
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
        decode();
    }

    void onCommand(int displayable, int command) {
        Displayable d = peer.lookupDisplayable(displayable);
        Command c = peer.lookupCommand(command);
        if (d != null) {
            LcduiAccess.lcdui().displayableFireCommandAction(d, c);
        }
    }

    void onItemCommand(int item, int command) {
        // A command chosen just before its item went finds nothing: dropped.
        Item found = peer.lookupItem(item);
        Command c = peer.lookupCommand(command);
        if (found != null) {
            LcduiAccess.lcdui().itemFireCommandAction(found, c);
        }
    }

    void onAlertScrolls(int alert) {
        Displayable d = peer.lookupDisplayable(alert);
        if (d instanceof Alert) {
            LcduiAccess.lcdui().alertSetContentScrolls((Alert) d);
        }
    }

    void onFocus(int form, int item) {
        Displayable d = peer.lookupDisplayable(form);
        Item found = peer.lookupItem(item);
        if (d instanceof Form) {
            peer.focusItem((Form) d, found);
        }
    }

    void onTextBoxChanged(int textBox, int change, String text) {
        Displayable d = peer.lookupDisplayable(textBox);
        if (d instanceof TextBox) {
            try {
                LcduiAccess.lcdui().textBoxSetTextInternal((TextBox) d, text, change);
            } catch (IllegalArgumentException e) {
                // A text on its way to a valid one ("-" of "-5"): the last valid text stays,
                // and the item state listener hears nothing.
            }
        }
    }

    void onListFlags(int list, boolean[] flags, int start, int count) {
        List found = list(list);
        if (found != null) {
            LcduiAccess.lcdui().listSetSelectedFlagsInternal(found, flags, start, count);
        }
    }

    void onListSelection(int list, int index, boolean selected) {
        List found = list(list);
        if (found != null) {
            LcduiAccess.lcdui().listSetSelectedIndexInternal(found, index, selected);
        }
    }

    void onListFocus(int list, int index) {
        List found = list(list);
        if (found != null) {
            LcduiAccess.lcdui().listFireFocusChanged(found, index);
        }
    }

    void onTextFieldChanged(int item, int change, String text) {
        Item found = peer.lookupItem(item);
        if (found instanceof TextField) {
            try {
                LcduiAccess.lcdui().textFieldSetTextInternal((TextField) found, text, change);
            } catch (IllegalArgumentException e) {
                // As for a text box: the last valid text stays.
            }
        }
    }

    void onDateChanged(int item, long date) {
        Item found = peer.lookupItem(item);
        if (found instanceof DateField) {
            LcduiAccess.lcdui().dateFieldSetDateInternal((DateField) found,
                    WallClock.toDate((DateField) found, date));
        }
    }

    void onGaugeChanged(int item, int value) {
        Item found = peer.lookupItem(item);
        if (found instanceof Gauge) {
            LcduiAccess.lcdui().gaugeSetValueInternal((Gauge) found, value);
        }
    }

    void onChoiceFlags(int item, boolean[] flags, int start, int count) {
        ChoiceGroup group = choiceGroup(item);
        if (group != null) {
            LcduiAccess.lcdui().choiceGroupSetSelectedFlagsInternal(group, flags, start, count);
        }
    }

    void onChoiceChanged(int item, int index, boolean selected) {
        ChoiceGroup group = choiceGroup(item);
        if (group != null) {
            LcduiAccess.lcdui().choiceGroupSetSelectedIndexInternal(group, index, selected);
        }
    }

    void onPaint(int displayable) {
        Displayable d = peer.lookupDisplayable(displayable);
        if (d instanceof Canvas) {
            synchronized (peer.getGraphicsLock()) {
                peer.paintDisplayable(d);
            }
        }
    }

    void onPaintRegion(int displayable, int x, int y, int width, int height) {
        Displayable d = peer.lookupDisplayable(displayable);
        if (d instanceof Canvas) {
            synchronized (peer.getGraphicsLock()) {
                peer.paintDisplayableRegion((Canvas) d, x, y, width, height);
            }
        }
    }

    void onKey(int displayable, int keyCode, int type) {
        Displayable d = peer.lookupDisplayable(displayable);
        if (!(d instanceof Canvas)) {
            return;
        }
        Canvas canvas = (Canvas) d;
        switch (type) {
        case PRESSED:
            LcduiAccess.lcdui().canvasFireKeyPressed(canvas, keyCode);
            break;
        case REPEATED:
            LcduiAccess.lcdui().canvasFireKeyRepeated(canvas, keyCode);
            break;
        case RELEASED:
            LcduiAccess.lcdui().canvasFireKeyReleased(canvas, keyCode);
            break;
        default:
            break;
        }
    }

    void onPointer(int displayable, int x, int y, int type) {
        Displayable d = peer.lookupDisplayable(displayable);
        if (!(d instanceof Canvas)) {
            return;
        }
        Canvas canvas = (Canvas) d;
        switch (type) {
        case PRESSED:
            LcduiAccess.lcdui().canvasFirePointerPressed(canvas, x, y);
            break;
        case DRAGGED:
            LcduiAccess.lcdui().canvasFirePointerDragged(canvas, x, y);
            break;
        case RELEASED:
            LcduiAccess.lcdui().canvasFirePointerReleased(canvas, x, y);
            break;
        default:
            break;
        }
    }

    void onActivate(int displayable) {
        Display foreground = LcduiAccess.lcdui().foregroundDisplay();
        if (foreground != null) {
            LcduiAccess.lcdui().displayWindowActivated(foreground, true);
        }
    }

    void onDeactivate(int displayable) {
        Display foreground = LcduiAccess.lcdui().foregroundDisplay();
        if (foreground != null) {
            LcduiAccess.lcdui().displayWindowActivated(foreground, false);
        }
    }

    void onSizeChanged(int displayable, int width, int height) {
        Displayable d = peer.lookupDisplayable(displayable);
        if (d != null) {
            LcduiAccess.lcdui().displayableFireSizeChanged(d, width, height);
        }
    }

    void onCustomItemPaint(int item, int width, int height) {
        CustomItem found = customItem(item);
        if (found != null) {
            peer.paintCustomItem(found, width, height);
        }
    }

    void onCustomItemPaintAgain(int item, int width, int height) {
        onCustomItemPaint(item, width, height);
    }

    void onCustomItemKey(int item, int keyCode, int type) {
        CustomItem found = customItem(item);
        if (found != null) {
            LcduiAccess.lcdui().customItemFireKey(found, type, keyCode);
        }
    }

    void onCustomItemPointer(int item, int x, int y, int type) {
        CustomItem found = customItem(item);
        if (found != null) {
            LcduiAccess.lcdui().customItemFirePointer(found, type, x, y);
        }
    }

    void onCustomItemHide(int item) {
        CustomItem found = customItem(item);
        if (found != null) {
            LcduiAccess.lcdui().customItemFireHideNotify(found);
        }
    }

    void onCustomItemShow(int item) {
        CustomItem found = customItem(item);
        if (found != null) {
            LcduiAccess.lcdui().customItemFireShowNotify(found);
        }
    }

    void onCustomItemSize(int item, int width, int height) {
        CustomItem found = customItem(item);
        if (found != null) {
            LcduiAccess.lcdui().customItemFireSizeChanged(found, width, height);
        }
    }

    void onCustomItemTraverse(int item, int direction, int viewportWidth, int viewportHeight,
            int x, int y, int width, int height) {
        CustomItem found = customItem(item);
        if (found != null) {
            peer.traverse(found, direction, viewportWidth, viewportHeight,
                    new int[] {x, y, width, height});
        }
    }

    void onCustomItemTraverseOut(int item) {
        CustomItem found = customItem(item);
        if (found != null) {
            peer.traversedOut(found);
        }
    }

    void onPrintTables() {
        System.out.print(NativeUIPrinter.tables(peer));
    }

    void onPrintDisplayable(int displayable) {
        System.out.print(NativeUIPrinter.displayable(peer.lookupDisplayable(displayable)));
    }

    void onPrintItem(int item) {
        System.out.print(NativeUIPrinter.item(peer.lookupItem(item)));
    }

    /** The list of that id, or null when it is no longer shown. */
    private List list(int id) {
        Displayable d = peer.lookupDisplayable(id);
        return d instanceof List ? (List) d : null;
    }

    /** The choice group of that id, or null when it is no longer shown. */
    private ChoiceGroup choiceGroup(int id) {
        Item item = peer.lookupItem(id);
        return item instanceof ChoiceGroup ? (ChoiceGroup) item : null;
    }

    /**
     * The custom item of that id, or null: an item no longer shown (ids go with every
     * switch) finds nothing, and its event is dropped.
     */
    private CustomItem customItem(int id) {
        Item item = peer.lookupItem(id);
        return item instanceof CustomItem ? (CustomItem) item : null;
    }
}
