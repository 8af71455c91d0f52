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
 * <p>
 * Every change the editor hears carries a new number (change), and every text the editor
 * reports carries the number of the last change it had applied: a report typed before the
 * editor had this side's latest change is dropped here. The editor, having applied a change
 * over typing whose report was on its way, reports its resulting text with the change's
 * number, so both sides end with the same text. Each change also tells the editor how many
 * of its reports under the change before had reached this side (heard): the editor knows
 * from it the text this side made the change on, so it reports only what this side lacks
 * and places the change among the typing still on its way. Between changes, every
 * REPORTS_PER_COUNT reports heard are told to the editor as well (Editor.heard), so that it
 * keeps the user's edits only while they are on their way here, however long the user types
 * into a text this side never changes; the next change then counts the reports since.
 */
final class TextContent {
    /** The most characters the native editor holds. */
    static final int NATIVE_LIMIT = 32577;

    /** The owner's native editor, told of accepted changes; it ignores them while there is none. */
    interface Editor {
        /** count characters at position are replaced by text (null: none); count ALL: the whole text. */
        void update(int change, int heard, int position, int count, String text);

        /** A text the constraints refuse is emptied with them, as it was here. */
        void constraints(int change, int heard, int constraints);

        void inputMode(String mode);

        /** The text past the new maximum size goes with it, as setMaxSize cut it here. */
        void maxSize(int change, int heard, int size);

        /** heard more reports under change reached this side since the change or the last count. */
        void heard(int change, int heard);
    }

    /** How many reports heard make a count told to the editor between changes. */
    static final int REPORTS_PER_COUNT = 32;

    /** The count of an update that replaces the whole text, whatever its length in the editor. */
    static final int ALL = -1;

    TextBuffer buffer;
    TextBuffer editBuffer;
    int constraints;
    String initialInputMode;
    /** The number of the last change the editor was told of. */
    int change;
    /**
     * How many of the editor's reports under change reached this side, taken or not, since the
     * change or the last count told to the editor.
     */
    int heard;
    private final Editor editor;

    /**
     * The constructors' rules: a positive maximum size that the text fits, constraints of a
     * known type, a valid text; the size is limited to what the native editor holds before
     * anything of it is made (a text past the limit is cut to it).
     */
    TextContent(String text, int maxSize, int constraints, Editor editor) {
        if (maxSize <= 0) {
            throw new IllegalArgumentException();
        }
        if (text != null && text.length() > maxSize) {
            throw new IllegalArgumentException();
        }
        this.editor = editor;
        int limited = limit(maxSize);
        buffer = new TextBuffer((String) null, limited);
        synchronized (Display.LCDUILock) {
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
            edit().setString(text);
            commit();
            editor.update(++change, nextHeard(), 0, ALL, buffer.toString());
        }
    }

    void setChars(char[] data, int offset, int count) {
        synchronized (Display.LCDUILock) {
            edit().setChars(data, offset, count);
            commit();
            editor.update(++change, nextHeard(), 0, ALL, buffer.toString());
        }
    }

    void insert(char[] data, int offset, int count, int position) {
        synchronized (Display.LCDUILock) {
            int at = buffer.clamp(position);
            edit().insertChars(data, offset, count, at);
            commit();
            editor.update(++change, nextHeard(), at, 0, new String(data, offset, count));
        }
    }

    void insert(String text, int position) {
        synchronized (Display.LCDUILock) {
            int at = buffer.clamp(position);
            edit().insertString(text, at);
            commit();
            editor.update(++change, nextHeard(), at, 0, text);
        }
    }

    void delete(int offset, int count) {
        synchronized (Display.LCDUILock) {
            edit().delete(offset, count);
            commit();
            editor.update(++change, nextHeard(), offset, count, null);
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
            editor.maxSize(++change, nextHeard(), limited);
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
            if (!isValid(buffer.chars, buffer.length)) {
                buffer.length = 0;
            }
            editor.constraints(++change, nextHeard(), value);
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
     * The number a new editor starts with. Its making counts as a change: a report of an
     * editor made before it for the same owner (an item removed and added again while the
     * user typed) is older and dropped, as the new editor never had that typing.
     */
    int newEditor() {
        synchronized (Display.LCDUILock) {
            heard = 0;
            return ++change;
        }
    }

    /**
     * The reports heard under the change before the one being made, which the editor reads
     * to tell this side's text from its own when the change reaches it: its typing that none
     * of them brought is still on its way. The count starts again for the new change.
     */
    private int nextHeard() {
        int reports = heard;
        heard = 0;
        return reports;
    }

    /**
     * The native editor's text after the user changed it, reported under the number of the
     * last change the editor had applied; nothing goes back to the editor. Answers whether the
     * text changed: a report older than this side's last change is dropped, and one that
     * brings the text it has already changes nothing. A text the constraints refuse throws
     * IllegalArgumentException and the text stays.
     */
    boolean setTextInternal(String text, int reportChange) {
        synchronized (Display.LCDUILock) {
            if (reportChange != change) {
                return false;
            }
            if (++heard == REPORTS_PER_COUNT) {
                editor.heard(change, heard);
                heard = 0;
            }
            if (buffer.toString().equals(text)) {
                return false;
            }
            edit().setString(text);
            commit();
            return true;
        }
    }
}
