package javax.microedition.lcdui;


/**
 * The text of a text box or text field under its constraints. The text lives in a buffer of
 * the maximum size; every edit is made on a second buffer (the edit copy) and takes effect
 * only when the result passes the constraint check, after which the two buffers trade
 * places, so an edit allocates nothing while the maximum size stays. A refused edit throws
 * before anything changed. The owner calls these under the LCDUI lock and tells its native
 * editor about what was accepted.
 */
final class TextContent {
    /** The most characters the native editor holds. */
    static final int NATIVE_LIMIT = 32577;

    TextBuffer buffer;
    TextBuffer editBuffer;
    int constraints;
    String initialInputMode;

    /**
     * The constructors' rules: a positive maximum size that the text fits, constraints of a
     * known type, a valid text; the size is limited to what the native editor holds.
     */
    TextContent(String text, int maxSize, int constraints) {
        if (maxSize <= 0) {
            throw new IllegalArgumentException();
        }
        if (text != null && text.length() > maxSize) {
            throw new IllegalArgumentException();
        }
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
    TextBuffer edit() {
        editBuffer.copyFrom(buffer);
        return editBuffer;
    }

    /** The edit copy becomes the text when it is valid; IllegalArgumentException if not. */
    void commit() {
        if (!isValid(editBuffer.chars, editBuffer.length)) {
            throw new IllegalArgumentException();
        }
        TextBuffer old = buffer;
        buffer = editBuffer;
        editBuffer = old.capacity() == buffer.capacity() ? old : new TextBuffer((String) null,
                buffer.capacity());
    }

    String getString() {
        return buffer.toString();
    }

    int size() {
        return buffer.length;
    }

    /**
     * The new maximum size (limited); the text is cut to it. Answers the limited size, or -1
     * when it is the size already. IllegalArgumentException for a size below 1 or a cut text
     * that is not valid; nothing changes then.
     */
    int setMaxSize(int size) {
        if (size <= 0) {
            throw new IllegalArgumentException();
        }
        int limited = limit(size);
        if (limited == buffer.capacity()) {
            return -1;
        }
        TextBuffer cut = new TextBuffer(buffer, limited);
        if (!isValid(cut.chars, cut.length)) {
            throw new IllegalArgumentException();
        }
        buffer = cut;
        editBuffer = new TextBuffer((String) null, limited);
        return limited;
    }

    /**
     * New constraints; a text they do not accept is emptied. Answers false when they are the
     * constraints already.
     */
    boolean setConstraints(int value) {
        checkConstraints(value);
        if (value == constraints) {
            return false;
        }
        constraints = value;
        if (!isValid(buffer.chars, buffer.length)) {
            buffer.length = 0;
        }
        return true;
    }
}
