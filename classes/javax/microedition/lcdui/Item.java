package javax.microedition.lcdui;

import com.vorx.ams.AppErrorListeners;
import com.vorx.midp.lcdui.ItemPeer;

/**
 * The base of the items a form holds: label, layout and the command listener; a display
 * focuses an item through its owner. While its form is shown natively the peer is its
 * listener and its id is in the data slot.
 */
public abstract class Item {
    public static final int LAYOUT_DEFAULT = 0;
    public static final int LAYOUT_LEFT = 1;
    public static final int LAYOUT_RIGHT = 2;
    public static final int LAYOUT_CENTER = 3;
    public static final int LAYOUT_TOP = 0x10;
    public static final int LAYOUT_BOTTOM = 0x20;
    public static final int LAYOUT_VCENTER = 0x30;
    public static final int LAYOUT_NEWLINE_BEFORE = 0x100;
    public static final int LAYOUT_NEWLINE_AFTER = 0x200;
    public static final int LAYOUT_SHRINK = 0x400;
    public static final int LAYOUT_EXPAND = 0x800;
    public static final int LAYOUT_VSHRINK = 0x1000;
    public static final int LAYOUT_VEXPAND = 0x2000;
    public static final int LAYOUT_2 = 0x4000;
    public static final int PLAIN = 0;
    public static final int HYPERLINK = 1;
    public static final int BUTTON = 2;

    private static final int LAYOUT_BITS = 0x7F33;

    Screen owner;
    ItemCommandListener commandListener;
    String label;
    int layout;
    ItemPeer itemListener;
    /** The peer's tie to the native item. */
    Object data;

    Item() {
    }

    Screen getParent() {
        return owner;
    }

    public String getLabel() {
        return label;
    }

    public void setLabel(String label) {
        synchronized (Display.LCDUILock) {
            this.label = label;
            if (itemListener != null) {
                itemListener.setItemLabel(this, label);
            }
        }
    }

    public int getLayout() {
        return layout;
    }

    public void setLayout(int layout) {
        if ((layout & ~LAYOUT_BITS) != 0) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUILock) {
            this.layout = layout;
            if (itemListener != null) {
                itemListener.setItemLayout(this, layout);
            }
        }
    }

    public void setItemCommandListener(ItemCommandListener l) {
        synchronized (Display.LCDUILock) {
            commandListener = l;
        }
    }

    /** Delivers an item command to the listener, outside any lock; its exceptions go no further. */
    void fireCommandAction(Command c) {
        ItemCommandListener l = commandListener;
        if (l != null) {
            try {
                l.commandAction(c, this);
            } catch (Throwable t) {
                AppErrorListeners.notifyCallbackError(t, l, this);
            }
        }
    }

    void setItemListener(ItemPeer listener) {
        synchronized (Display.LCDUILock) {
            itemListener = listener;
        }
    }
}
