package javax.microedition.lcdui;

import com.vorx.midp.lcdui.ItemPeer;
import com.vorx.midp.lcdui.NativeUIPeer;
import com.vorx.midp.lcdui.TextFieldPeer;

/**
 * An editable text in a form, under input constraints: a type (ANY ... DECIMAL, the low 16
 * bits) and modifiers. The text lives in the field (TextContent); while its form is shown
 * the native editor hears every accepted change as a replacement of a range of characters,
 * and what the user types comes back as the editor's whole text, followed by the form's
 * item state listener.
 */
public class TextField extends Item {
    public static final int ANY = 0;
    public static final int EMAILADDR = 1;
    public static final int NUMERIC = 2;
    public static final int PHONENUMBER = 3;
    public static final int URL = 4;
    public static final int DECIMAL = 5;
    public static final int PASSWORD = 0x10000;
    public static final int UNEDITABLE = 0x20000;
    public static final int SENSITIVE = 0x40000;
    public static final int NON_PREDICTIVE = 0x80000;
    public static final int INITIAL_CAPS_WORD = 0x100000;
    public static final int INITIAL_CAPS_SENTENCE = 0x200000;
    public static final int CONSTRAINT_MASK = 0xFFFF;

    private final TextContent content;

    public TextField(String label, String text, int maxSize, int constraints) {
        super(label);
        content = new TextContent(text, maxSize, constraints);
    }

    public void setInitialInputMode(String characterSubset) {
        synchronized (Display.LCDUILock) {
            if (characterSubset == content.initialInputMode) {
                return;
            }
            content.initialInputMode = characterSubset;
            TextFieldPeer peer = getTextFieldListener();
            if (peer != null) {
                peer.setTextFieldInputMode(this, characterSubset);
            }
        }
    }

    public void delete(int offset, int length) {
        synchronized (Display.LCDUILock) {
            content.edit().delete(offset, length);
            content.commit();
            update(offset, length, null);
        }
    }

    public int getCaretPosition() {
        synchronized (Display.LCDUILock) {
            NativeUIPeer peer = displayPeer();
            return peer == null ? 0 : peer.getTextFieldCaretPosition(this);
        }
    }

    public int getChars(char[] data) {
        synchronized (Display.LCDUILock) {
            return content.buffer.getChars(data);
        }
    }

    public int getMaxSize() {
        synchronized (Display.LCDUILock) {
            return content.buffer.capacity();
        }
    }

    public int getConstraints() {
        return content.constraints;
    }

    public void setConstraints(int constraints) {
        synchronized (Display.LCDUILock) {
            int old = content.size();
            if (!content.setConstraints(constraints)) {
                return;
            }
            if (content.size() != old) {
                update(0, old, "");
            }
            TextFieldPeer peer = getTextFieldListener();
            if (peer != null) {
                peer.setTextFieldConstraints(this, constraints);
            }
        }
    }

    public int setMaxSize(int maxSize) {
        synchronized (Display.LCDUILock) {
            int old = content.size();
            int limited = content.setMaxSize(maxSize);
            if (limited < 0) {
                return content.buffer.capacity();
            }
            if (content.size() != old) {
                update(content.size(), old - content.size(), null);
            }
            TextFieldPeer peer = getTextFieldListener();
            if (peer != null) {
                peer.setTextFieldMaxSize(this, limited);
            }
            return limited;
        }
    }

    public void setString(String text) {
        synchronized (Display.LCDUILock) {
            int old = content.size();
            content.edit().setString(text);
            content.commit();
            update(0, old, content.getString());
        }
    }

    public void setChars(char[] data, int offset, int length) {
        synchronized (Display.LCDUILock) {
            int old = content.size();
            content.edit().setChars(data, offset, length);
            content.commit();
            update(0, old, content.getString());
        }
    }

    public void insert(char[] data, int offset, int length, int position) {
        synchronized (Display.LCDUILock) {
            int at = content.buffer.clamp(position);
            content.edit().insertChars(data, offset, length, at);
            content.commit();
            update(at, 0, new String(data, offset, length));
        }
    }

    public void insert(String src, int position) {
        synchronized (Display.LCDUILock) {
            int at = content.buffer.clamp(position);
            content.edit().insertString(src, at);
            content.commit();
            update(at, 0, src);
        }
    }

    public String getString() {
        synchronized (Display.LCDUILock) {
            return content.getString();
        }
    }

    public int size() {
        synchronized (Display.LCDUILock) {
            return content.size();
        }
    }

    /**
     * The native editor's text after the user changed it; the form's listener hears of it.
     * A text refused keeps the old one.
     */
    void setTextInternal(String text) {
        synchronized (Display.LCDUILock) {
            content.edit().setString(text);
            content.commit();
        }
        fireItemStateChanged();
    }

    TextFieldPeer getTextFieldListener() {
        return owner == null ? null : owner.getTextFieldListener();
    }

    ItemPeer getItemListener() {
        return getTextFieldListener();
    }

    private void update(int position, int count, String text) {
        TextFieldPeer peer = getTextFieldListener();
        if (peer != null) {
            peer.updateTextField(this, position, count, text);
        }
    }
}
