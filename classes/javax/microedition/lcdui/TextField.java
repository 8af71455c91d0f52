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

    final TextContent content;

    public TextField(String label, String text, int maxSize, int constraints) {
        super(label);
        content = new TextContent(text, maxSize, constraints, new TextContent.Editor() {
            public void update(int change, int heard, int position, int count, String t) {
                TextFieldPeer peer = getTextFieldListener();
                if (peer != null) {
                    peer.updateTextField(TextField.this, change, heard, position, count, t);
                }
            }

            public void constraints(int change, int heard, int c) {
                TextFieldPeer peer = getTextFieldListener();
                if (peer != null) {
                    peer.setTextFieldConstraints(TextField.this, change, heard, c);
                }
            }

            public void inputMode(String mode) {
                TextFieldPeer peer = getTextFieldListener();
                if (peer != null) {
                    peer.setTextFieldInputMode(TextField.this, mode);
                }
            }

            public void maxSize(int change, int heard, int size) {
                TextFieldPeer peer = getTextFieldListener();
                if (peer != null) {
                    peer.setTextFieldMaxSize(TextField.this, change, heard, size);
                }
            }

            public void heard(int change, int heard) {
                TextFieldPeer peer = getTextFieldListener();
                if (peer != null) {
                    peer.textFieldHeard(TextField.this, change, heard);
                }
            }
        });
    }

    public void setInitialInputMode(String characterSubset) {
        content.setInitialInputMode(characterSubset);
    }

    public void delete(int offset, int length) {
        content.delete(offset, length);
    }

    public int getCaretPosition() {
        synchronized (Display.LCDUILock) {
            NativeUIPeer peer = displayPeer();
            return peer == null ? 0 : peer.getTextFieldCaretPosition(this);
        }
    }

    public int getChars(char[] data) {
        return content.getChars(data);
    }

    public int getMaxSize() {
        return content.getMaxSize();
    }

    public int getConstraints() {
        return content.constraints;
    }

    public void setConstraints(int constraints) {
        content.setConstraints(constraints);
    }

    public int setMaxSize(int maxSize) {
        return content.setMaxSize(maxSize);
    }

    public void setString(String text) {
        content.setString(text);
    }

    public void setChars(char[] data, int offset, int length) {
        content.setChars(data, offset, length);
    }

    public void insert(char[] data, int offset, int length, int position) {
        content.insert(data, offset, length, position);
    }

    public void insert(String src, int position) {
        content.insert(src, position);
    }

    public String getString() {
        return content.getString();
    }

    public int size() {
        return content.size();
    }

    /**
     * The native editor's text after the user changed it, under the number of the last change
     * it had applied (TextContent.setTextInternal); the form's listener hears of a change.
     */
    void setTextInternal(String text, int change) {
        if (content.setTextInternal(text, change)) {
            fireItemStateChanged();
        }
    }

    TextFieldPeer getTextFieldListener() {
        return owner == null ? null : owner.getTextFieldListener();
    }

    ItemPeer getItemListener() {
        return getTextFieldListener();
    }
}
