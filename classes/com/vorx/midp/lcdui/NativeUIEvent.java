package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.LcduiAccessor;

/**
 * One native-form event, decoded on the display's event thread into the LCDUI callback it
 * stands for. Its arguments are the event's code and then its values, each int as a
 * one-element int array. Events carry ids, not objects: an event whose screen or item is no
 * longer shown finds nothing and is dropped.
 */
final class NativeUIEvent implements Runnable {
    static final int COMMAND = 1;
    static final int ITEM_COMMAND = 2;
    static final int PAINT = 18;
    static final int PAINT_REGION = 19;
    static final int KEY = 20;
    static final int POINTER = 21;
    static final int ACTIVATE = 22;
    static final int DEACTIVATE = 23;
    static final int SIZE_CHANGED = 24;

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

    public void run() {
        switch (readInt()) {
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
            int code = readInt();
            int type = readInt();
            if (d instanceof Canvas) {
                key((Canvas) d, code, type);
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
        default:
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
