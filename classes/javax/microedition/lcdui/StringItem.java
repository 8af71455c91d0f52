package javax.microedition.lcdui;

import com.vorx.midp.lcdui.ItemPeer;
import com.vorx.midp.lcdui.NativeUIPeer;
import com.vorx.midp.lcdui.StringItemPeer;

/**
 * A label and a text, shown plain, as a hyperlink or as a button: with commands a plain item
 * shows as a hyperlink, without them a hyperlink or button shows plain (the effective mode),
 * and the native item is made again when that changes.
 */
public class StringItem extends Item {
    String text;
    private final int appearanceMode;
    private int effectiveMode;
    private Font font;

    public StringItem(String label, String text) {
        this(label, text, PLAIN);
    }

    public StringItem(String label, String text, int appearanceMode) {
        super(label);
        if (appearanceMode < PLAIN || appearanceMode > BUTTON) {
            throw new IllegalArgumentException();
        }
        this.text = text;
        this.appearanceMode = appearanceMode;
        effectiveMode = effectiveAppearanceMode(appearanceMode);
    }

    public void setText(String text) {
        synchronized (Display.LCDUILock) {
            this.text = text;
            StringItemPeer peer = getStringItemListener();
            if (peer != null) {
                peer.setStringItemText(this, text);
            }
        }
    }

    public String getText() {
        return text;
    }

    /** The mode given at construction, whatever the commands make of it. */
    public int getAppearanceMode() {
        return appearanceMode;
    }

    /** The font set, or the default font of string items. */
    public Font getFont() {
        synchronized (Display.LCDUILock) {
            if (font != null) {
                return font;
            }
            NativeUIPeer peer = displayPeer();
            return peer == null ? Font.getDefaultFont() : peer.getStringItemFont(this);
        }
    }

    public void setFont(Font font) {
        synchronized (Display.LCDUILock) {
            this.font = font;
            StringItemPeer peer = getStringItemListener();
            if (peer != null) {
                peer.setStringItemFont(this, font);
            }
        }
    }

    StringItemPeer getStringItemListener() {
        return owner == null ? null : owner.getStringItemListener();
    }

    ItemPeer getItemListener() {
        return getStringItemListener();
    }

    public void addCommand(Command cmd) {
        synchronized (Display.LCDUILock) {
            super.addCommand(cmd);
            commandsChanged();
        }
    }

    public void removeCommand(Command cmd) {
        synchronized (Display.LCDUILock) {
            super.removeCommand(cmd);
            commandsChanged();
        }
    }

    private void commandsChanged() {
        int mode = effectiveAppearanceMode(appearanceMode);
        if (mode != effectiveMode) {
            effectiveMode = mode;
            StringItemPeer peer = getStringItemListener();
            if (peer != null) {
                peer.stringItemCommandsChanged(this, mode);
            }
        }
    }

    /** How the item is shown: its appearance for the commands it has now. */
    int getEffectiveMode() {
        return effectiveMode;
    }

    /** While a preferred size is locked, the item neither shrinks nor expands. */
    int getCurrentLayout() {
        int current = super.getCurrentLayout();
        if (lockedWidth != -1 || lockedHeight != -1) {
            return current & ~(LAYOUT_SHRINK | LAYOUT_EXPAND | LAYOUT_VEXPAND);
        }
        return current;
    }

    void setPreferredSizeImpl(int width, int height) {
        int before = getCurrentLayout();
        super.setPreferredSizeImpl(width, height);
        int after = getCurrentLayout();
        if (after != before) {
            ItemPeer peer = getItemListener();
            if (peer != null) {
                peer.setItemLayout(this, after);
            }
        }
    }
}
