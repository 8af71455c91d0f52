package javax.microedition.lcdui;

import com.vorx.ams.session.AppErrorListeners;
import com.vorx.midp.lcdui.ItemPeer;
import com.vorx.midp.lcdui.NativeUIPeer;
import com.vorx.util.ObjectList;

/**
 * The base of the items a form holds: label, layout with the alignment the form gave it,
 * locked preferred sizes, commands and their listener, the owning form and the peer's tie
 * to the native control. An item reaches its peer only through its owner: each kind answers
 * getItemListener with its form's listener for that kind (null outside a form whose screen
 * is shown), so a change is mirrored at once while the form is shown and otherwise lives in
 * the fields, from which the peer makes the native control later. Every change runs under
 * the LCDUI lock, checks first.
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

    /** Every valid layout bit. */
    static final int LAYOUT_BITS = 0x7F33;

    final ObjectList commands;
    Command defaultCommand;
    ItemCommandListener commandListener;
    String label;
    int layout;
    /** The horizontal alignment the owning form gave the item; 0 until it is placed. */
    int alignment;
    int lockedWidth;
    int lockedHeight;
    Form owner;
    /** The peer's tie to the native control; null while there is none. */
    Object peerData;

    Item() {
        commands = new ObjectList(10, 0);
        lockedWidth = -1;
        lockedHeight = -1;
    }

    Item(String label) {
        this();
        this.label = label;
    }

    public void setLabel(String label) {
        synchronized (Display.LCDUILock) {
            this.label = label;
            ItemPeer peer = getItemListener();
            if (peer != null) {
                peer.setItemLabel(this, label);
            }
        }
    }

    public String getLabel() {
        return label;
    }

    public int getLayout() {
        return layout;
    }

    public void setLayout(int layout) {
        if ((layout & ~LAYOUT_BITS) != 0) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUILock) {
            if (layout == this.layout) {
                return;
            }
            int oldLayout = getCurrentLayout();
            boolean hadAlignment = hasExplicitAlignment();
            this.layout = layout;
            boolean hasAlignment = hasExplicitAlignment();
            if (owner == null) {
                alignment = 0;
            } else {
                owner.updateItemAlignments(this, oldLayout, hadAlignment || hasAlignment);
            }
        }
    }

    /** The layout with the alignment the form gave the item. */
    int getCurrentLayout() {
        return layout | alignment;
    }

    boolean hasExplicitAlignment() {
        return (layout & 3) != 0;
    }

    int getExplicitAlignment() {
        return layout & 3;
    }

    public void setPreferredSize(int width, int height) {
        if (width < -1 || height < -1) {
            throw new IllegalArgumentException();
        }
        if (isInsideAlert()) {
            throw new IllegalStateException();
        }
        synchronized (Display.LCDUILock) {
            setPreferredSizeImpl(width, height);
        }
    }

    void setPreferredSizeImpl(int width, int height) {
        lockedWidth = width;
        lockedHeight = height;
        ItemPeer peer = getItemListener();
        if (peer != null) {
            peer.setItemPreferredSize(this, width, height);
        }
    }

    /** The locked width when set and not below the minimum, else the native answer. */
    public int getPreferredWidth() {
        synchronized (Display.LCDUILock) {
            NativeUIPeer peer = displayPeer();
            if (lockedWidth == -1) {
                return peer == null ? NativeUIPeer.ITEM_SIZE : peer.getPreferredWidth(this);
            }
            return Math.max(lockedWidth,
                    peer == null ? NativeUIPeer.ITEM_SIZE : peer.getMinimumWidth(this));
        }
    }

    public int getPreferredHeight() {
        synchronized (Display.LCDUILock) {
            NativeUIPeer peer = displayPeer();
            if (lockedHeight == -1) {
                return peer == null ? NativeUIPeer.ITEM_SIZE : peer.getPreferredHeight(this);
            }
            return Math.max(lockedHeight,
                    peer == null ? NativeUIPeer.ITEM_SIZE : peer.getMinimumHeight(this));
        }
    }

    int getPreferredWidthValue() {
        return lockedWidth;
    }

    int getPreferredHeightValue() {
        return lockedHeight;
    }

    public int getMinimumWidth() {
        synchronized (Display.LCDUILock) {
            NativeUIPeer peer = displayPeer();
            return peer == null ? NativeUIPeer.ITEM_SIZE : peer.getMinimumWidth(this);
        }
    }

    public int getMinimumHeight() {
        synchronized (Display.LCDUILock) {
            NativeUIPeer peer = displayPeer();
            return peer == null ? NativeUIPeer.ITEM_SIZE : peer.getMinimumHeight(this);
        }
    }

    /** The current display's peer, which answers the sizes; null outside any display. */
    static NativeUIPeer displayPeer() {
        Display display = Display.currentDisplay();
        return display == null ? null : display.uiPeer;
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
            ItemPeer peer = getItemListener();
            if (peer != null) {
                peer.addItemCommand(this, cmd);
            }
        }
    }

    /** Removing the default command leaves it the default. */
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
            ItemPeer peer = getItemListener();
            if (peer != null) {
                peer.removeItemCommand(this, cmd);
            }
        }
    }

    Command getCommand(int index) {
        return (Command) commands.elementAt(index);
    }

    /** The command the item's select action delivers (null: none); it joins the commands. */
    public void setDefaultCommand(Command cmd) {
        synchronized (Display.LCDUILock) {
            defaultCommand = cmd;
            if (cmd != null && commands.indexOfIdentity(cmd, 0) < 0) {
                addCommand(cmd);
            }
            ItemPeer peer = getItemListener();
            if (peer != null) {
                peer.setDefaultItemCommand(this, cmd);
            }
        }
    }

    Command getDefaultCommand() {
        return defaultCommand;
    }

    public void setItemCommandListener(ItemCommandListener l) {
        synchronized (Display.LCDUILock) {
            commandListener = l;
            ItemPeer peer = getItemListener();
            if (peer != null) {
                peer.setItemCommandListener(this, l);
            }
        }
    }

    ItemCommandListener getItemCommandListener() {
        return commandListener;
    }

    /** Has the form's item state listener told of a change the application made. */
    public void notifyStateChanged() {
        if (owner == null && !isInsideAlert()) {
            throw new IllegalStateException();
        }
        synchronized (Display.LCDUILock) {
            if (owner != null) {
                owner.scheduleItemStateChanged(this);
            }
        }
    }

    /** Refuses a second owner, and any owner for an alert's indicator; null always passes. */
    void checkSetParent(Screen screen) {
        if (screen != null && (owner != null || isInsideAlert())) {
            throw new IllegalStateException();
        }
    }

    void setParent(Form form) {
        owner = form;
    }

    Form getParent() {
        return owner;
    }

    boolean isInsideAlert() {
        return false;
    }

    /** The user changed the item: the form's listener hears of it later on the event thread. */
    void fireItemStateChanged() {
        Form form = owner;
        if (form != null) {
            form.scheduleItemStateChanged(this);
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

    /** The peer of the item's kind from its form; null outside a shown form. */
    ItemPeer getItemListener() {
        return null;
    }

    void setData(Object data) {
        peerData = data;
    }

    Object getData() {
        return peerData;
    }

    int getCommandCount() {
        return commands.size();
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
}
