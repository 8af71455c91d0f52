package javax.microedition.lcdui;

/**
 * The text of a text box or text field under its constraints, and the operations the two
 * share. The text lives in a buffer of the maximum size; every edit is made on a second
 * buffer (the edit copy) and takes effect only when the result passes the constraint check,
 * after which the two buffers trade places, so an edit allocates nothing while the maximum
 * size stays. A refused edit throws before anything changed. Each operation holds the LCDUI
 * lock and tells the owner's native editor (its Editor) what was accepted, in order, in one
 * call: the editor handles the user's typing between calls, so a change of what it accepts
 * (constraints, maximum size) carries the change of text it makes, and no typed character
 * falls between the two.
 */
final class TextContent {
    /** The most characters the native editor holds. */
    static final int NATIVE_LIMIT = 32577;

    /** The owner's native editor, told of accepted changes; it ignores them while there is none. */
    interface Editor {
        /** count characters at position are replaced by text (null: none). */
        void update(int position, int count, String text);

        /** emptiesText: the constraints refused the text, which is emptied with them. */
        void constraints(int constraints, boolean emptiesText);

        void inputMode(String mode);

        /** The text past the new maximum size goes with it, as setMaxSize cut it here. */
        void maxSize(int size);
    }

    TextBuffer buffer;
    TextBuffer editBuffer;
    int constraints;
    String initialInputMode;
    private final Editor editor;

    /**
     * The constructors' rules: a positive maximum size that the text fits, constraints of a
     * known type, a valid text; the size is limited to what the native editor holds.
     */
    TextContent(String text, int maxSize, int constraints, Editor editor) {
        if (maxSize <= 0) {
            throw new IllegalArgumentException();
        }
        if (text != null && text.length() > maxSize) {
            throw new IllegalArgumentException();
        }
        this.editor = editor;
        buffer = new TextBuffer(text, maxSize);
        synchronized (Display.LCDUILock) {
            int limited = limit(maxSize);
            checkConstraints(constraints);
            this.constraints = constraints;
            editBuffer = new TextBuffer(text, limited);
            commit();
        }
    }

    static int limit(int size) {
        return Math.min(size, NATIVE_LIMIT);
    }

    static void checkConstraints(int constraints) {
        int type = constraints & TextField.CONSTRAINT_MASK;
        if (type > TextField.DECIMAL) {
            throw new IllegalArgumentException();
        }
    }

    /** Whether the text passes the check of the constraints' type. */
    boolean isValid(char[] text, int length) {
        switch (constraints & TextField.CONSTRAINT_MASK) {
        case TextField.NUMERIC:
            return TextBuffer.isNumeric(text, length);
        case TextField.DECIMAL:
            return TextBuffer.isDecimal(text, length);
        default:
            return true;
        }
    }

    /** The edit copy starts as the text. */
    private TextBuffer edit() {
        editBuffer.copyFrom(buffer);
        return editBuffer;
    }

    /** The edit copy becomes the text when it is valid; IllegalArgumentException if not. */
    private void commit() {
        if (!isValid(editBuffer.chars, editBuffer.length)) {
            throw new IllegalArgumentException();
        }
        TextBuffer old = buffer;
        buffer = editBuffer;
        editBuffer = old.capacity() == buffer.capacity() ? old : new TextBuffer((String) null,
                buffer.capacity());
    }

    String getString() {
        synchronized (Display.LCDUILock) {
            return buffer.toString();
        }
    }

    int size() {
        synchronized (Display.LCDUILock) {
            return buffer.length;
        }
    }

    int getMaxSize() {
        synchronized (Display.LCDUILock) {
            return buffer.capacity();
        }
    }

    int getChars(char[] data) {
        synchronized (Display.LCDUILock) {
            return buffer.getChars(data);
        }
    }

    void setString(String text) {
        synchronized (Display.LCDUILock) {
            int old = buffer.length;
            edit().setString(text);
            commit();
            editor.update(0, old, buffer.toString());
        }
    }

    void setChars(char[] data, int offset, int count) {
        synchronized (Display.LCDUILock) {
            int old = buffer.length;
            edit().setChars(data, offset, count);
            commit();
            editor.update(0, old, buffer.toString());
        }
    }

    void insert(char[] data, int offset, int count, int position) {
        synchronized (Display.LCDUILock) {
            int at = buffer.clamp(position);
            edit().insertChars(data, offset, count, at);
            commit();
            editor.update(at, 0, new String(data, offset, count));
        }
    }

    void insert(String text, int position) {
        synchronized (Display.LCDUILock) {
            int at = buffer.clamp(position);
            edit().insertString(text, at);
            commit();
            editor.update(at, 0, text);
        }
    }

    void delete(int offset, int count) {
        synchronized (Display.LCDUILock) {
            edit().delete(offset, count);
            commit();
            editor.update(offset, count, null);
        }
    }

    /**
     * The new maximum size (limited), the text cut to it; answers the size. A size below 1
     * or a cut text that is not valid throws IllegalArgumentException and nothing changes.
     */
    int setMaxSize(int size) {
        if (size <= 0) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUILock) {
            int limited = limit(size);
            if (limited == buffer.capacity()) {
                return limited;
            }
            TextBuffer cut = new TextBuffer(buffer, limited);
            if (!isValid(cut.chars, cut.length)) {
                throw new IllegalArgumentException();
            }
            buffer = cut;
            editBuffer = new TextBuffer((String) null, limited);
            editor.maxSize(limited);
            return limited;
        }
    }

    /** New constraints; a text they do not accept is emptied. */
    void setConstraints(int value) {
        checkConstraints(value);
        synchronized (Display.LCDUILock) {
            if (value == constraints) {
                return;
            }
            constraints = value;
            boolean empties = !isValid(buffer.chars, buffer.length);
            if (empties) {
                buffer.length = 0;
            }
            editor.constraints(value, empties);
        }
    }

    void setInitialInputMode(String mode) {
        synchronized (Display.LCDUILock) {
            if (mode == initialInputMode) {
                return;
            }
            initialInputMode = mode;
            editor.inputMode(mode);
        }
    }

    /**
     * The native editor's text after the user changed it; nothing goes back to the editor. A
     * text past the maximum size was typed before a new maximum reached the editor, which cut
     * it as setMaxSize cuts: it is cut the same way here.
     */
    void setTextInternal(String text) {
        synchronized (Display.LCDUILock) {
            int size = buffer.capacity();
            edit().setString(text != null && text.length() > size ? text.substring(0, size) : text);
            commit();
        }
    }
}
