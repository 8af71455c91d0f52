package javax.microedition.lcdui;

import com.vorx.midp.lcdui.DisplayablePeer;
import com.vorx.midp.lcdui.NativeUIPeer;
import com.vorx.midp.lcdui.TextBoxPeer;

/**
 * A screen for entering and editing text under input constraints (TextField's constants).
 * The text lives in the box (TextContent); a shown box's native editor hears every accepted
 * change as a replacement of a range of characters, and what the user types comes back as
 * the editor's whole text.
 */
public class TextBox extends Screen {
    final TextContent content;
    private TextBoxPeer textBoxListener;

    public TextBox(String title, String text, int maxSize, int constraints) {
        super(title);
        content = new TextContent(text, maxSize, constraints, new TextContent.Editor() {
            public void update(int change, int heard, int position, int count, String t) {
                if (textBoxListener != null) {
                    textBoxListener.updateTextBox(TextBox.this, change, heard, position, count, t);
                }
            }

            public void constraints(int change, int heard, int c) {
                if (textBoxListener != null) {
                    textBoxListener.setTextBoxConstraints(TextBox.this, change, heard, c);
                }
            }

            public void inputMode(String mode) {
                if (textBoxListener != null) {
                    textBoxListener.setTextBoxInputMode(TextBox.this, mode);
                }
            }

            public void maxSize(int change, int heard, int size) {
                if (textBoxListener != null) {
                    textBoxListener.setTextBoxMaxSize(TextBox.this, change, heard, size);
                }
            }

            public void heard(int change, int heard) {
                if (textBoxListener != null) {
                    textBoxListener.textBoxHeard(TextBox.this, change, heard);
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
            NativeUIPeer peer = Item.displayPeer();
            return peer == null ? 0 : peer.getTextBoxCaretPosition(this);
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
     * it had applied (TextContent.setTextInternal).
     */
    void setTextInternal(String text, int change) {
        content.setTextInternal(text, change);
    }

    void setTextBoxListener(TextBoxPeer listener) {
        synchronized (Display.LCDUILock) {
            textBoxListener = listener;
        }
    }

    DisplayablePeer getDisplayableListener() {
        return textBoxListener;
    }
}
