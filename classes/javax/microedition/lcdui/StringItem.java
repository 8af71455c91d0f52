package javax.microedition.lcdui;

import com.vorx.midp.lcdui.StringItemPeer;

/** A label and a text, shown plain, as a hyperlink or as a button. */
public class StringItem extends Item {
    private String text;
    private final int appearanceMode;
    private int effectiveMode;

    public StringItem(String label, String text) {
        this(label, text, PLAIN);
    }

    public StringItem(String label, String text, int appearanceMode) {
        if (appearanceMode < PLAIN || appearanceMode > BUTTON) {
            throw new IllegalArgumentException();
        }
        this.label = label;
        this.text = text;
        this.appearanceMode = appearanceMode;
        effectiveMode = effectiveAppearanceMode(appearanceMode);
    }

    public String getText() {
        return text;
    }

    public void setText(String text) {
        synchronized (Display.LCDUILock) {
            this.text = text;
            if (itemListener instanceof StringItemPeer) {
                ((StringItemPeer) itemListener).setStringItemText(this, text);
            }
        }
    }

    public int getAppearanceMode() {
        return appearanceMode;
    }

    /** How the item is shown: its appearance for the commands it has now. */
    int getEffectiveMode() {
        return effectiveMode;
    }

    void commandsChanged() {
        int mode = effectiveAppearanceMode(appearanceMode);
        if (mode != effectiveMode) {
            effectiveMode = mode;
            if (itemListener instanceof StringItemPeer) {
                ((StringItemPeer) itemListener).stringItemCommandsChanged(this, mode);
            }
        }
    }
}
