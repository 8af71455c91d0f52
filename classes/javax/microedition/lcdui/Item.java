package javax.microedition.lcdui;

import com.vorx.ams.AppErrorListeners;
import com.vorx.midp.lcdui.ItemPeer;
import com.vorx.util.ObjectList;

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
    final ObjectList commands = new ObjectList(10, 0);
    Command defaultCommand;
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

    public void addCommand(Command cmd) {
        if (cmd == null) {
            throw new NullPointerException();
        }
        synchronized (Display.LCDUILock) {
            if (commands.indexOfIdentity(cmd, 0) >= 0) {
                return;
            }
            commands.addElement(cmd);
            if (itemListener != null) {
                itemListener.addItemCommand(this, cmd);
            }
            commandsChanged();
        }
    }

    public void removeCommand(Command cmd) {
        if (cmd == null) {
            return;
        }
        synchronized (Display.LCDUILock) {
            int index = commands.indexOfIdentity(cmd, 0);
            if (index < 0) {
                return;
            }
            commands.removeElementAt(index);
            if (itemListener != null) {
                itemListener.removeItemCommand(this, cmd);
            }
            commandsChanged();
        }
    }

    /** The command the item's select action delivers (null: none); it joins the commands. */
    public void setDefaultCommand(Command cmd) {
        synchronized (Display.LCDUILock) {
            defaultCommand = cmd;
            if (cmd != null && commands.indexOfIdentity(cmd, 0) < 0) {
                addCommand(cmd);
            }
            if (itemListener != null) {
                itemListener.setDefaultItemCommand(this, cmd);
            }
        }
    }

    /** Under the lock, after a command came or went: subclasses whose look follows. */
    void commandsChanged() {
    }

    int getCommandCount() {
        return commands.size();
    }

    Command getCommand(int index) {
        return (Command) commands.elementAt(index);
    }

    Command getDefaultCommand() {
        return defaultCommand;
    }

    /** PLAIN shows as HYPERLINK with commands; HYPERLINK and BUTTON as PLAIN without. */
    int effectiveAppearanceMode(int mode) {
        int n = commands.size();
        if (mode == PLAIN && n > 0) {
            return HYPERLINK;
        }
        if ((mode == HYPERLINK || mode == BUTTON) && n == 0) {
            return PLAIN;
        }
        return mode;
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
