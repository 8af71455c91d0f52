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
    private final TextContent content;
    private TextBoxPeer textBoxListener;

    public TextBox(String title, String text, int maxSize, int constraints) {
        super(title);
        content = new TextContent(text, maxSize, constraints);
    }

    public void setInitialInputMode(String characterSubset) {
        synchronized (Display.LCDUILock) {
            if (characterSubset == content.initialInputMode) {
                return;
            }
            content.initialInputMode = characterSubset;
            if (textBoxListener != null) {
                textBoxListener.setTextBoxInputMode(this, characterSubset);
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
            NativeUIPeer peer = Item.displayPeer();
            return peer == null ? 0 : peer.getTextBoxCaretPosition(this);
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
            if (textBoxListener != null) {
                textBoxListener.setTextBoxConstraints(this, constraints);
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
            if (textBoxListener != null) {
                textBoxListener.setTextBoxMaxSize(this, limited);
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

    /** The native editor's text after the user changed it; a text refused keeps the old one. */
    void setTextInternal(String text) {
        synchronized (Display.LCDUILock) {
            content.edit().setString(text);
            content.commit();
        }
    }

    void setTextBoxListener(TextBoxPeer listener) {
        synchronized (Display.LCDUILock) {
            textBoxListener = listener;
        }
    }

    DisplayablePeer getDisplayableListener() {
        return textBoxListener;
    }

    private void update(int position, int count, String text) {
        if (textBoxListener != null) {
            textBoxListener.updateTextBox(this, position, count, text);
        }
    }
}
