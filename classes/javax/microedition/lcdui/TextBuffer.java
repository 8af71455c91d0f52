package javax.microedition.lcdui;

/**
 * The characters of a text box or text field: a fixed-capacity array (the capacity is the
 * maximum size) and the number of characters in use. The editing operations check their
 * arguments before they change anything, so a refused edit leaves the buffer as it was.
 */
final class TextBuffer {
    char[] chars;
    int length;

    /** The first min(text length, capacity) characters of text; empty for null. */
    TextBuffer(String text, int capacity) {
        if (capacity < 0 && text != null) {
            throw new IllegalArgumentException();
        }
        chars = new char[capacity];
        if (text != null) {
            length = Math.min(text.length(), capacity);
            text.getChars(0, length, chars, 0);
        }
    }

    /** The first min(other length, capacity) characters of other. */
    TextBuffer(TextBuffer other, int capacity) {
        if (other == null) {
            throw new NullPointerException();
        }
        if (capacity < 0) {
            throw new IllegalArgumentException();
        }
        chars = new char[capacity];
        copyFrom(other);
    }

    int capacity() {
        return chars.length;
    }

    public String toString() {
        return new String(chars, 0, length);
    }

    /** Copies the characters into data; answers their number. */
    int getChars(char[] data) {
        if (data == null) {
            throw new NullPointerException();
        }
        if (data.length < length) {
            throw new ArrayIndexOutOfBoundsException();
        }
        System.arraycopy(chars, 0, data, 0, length);
        return length;
    }

    /** Takes as much of other's text as the capacity holds. */
    void copyFrom(TextBuffer other) {
        length = Math.min(other.length, chars.length);
        System.arraycopy(other.chars, 0, chars, 0, length);
    }

    void setString(String text) {
        if (text == null) {
            length = 0;
            return;
        }
        if (text.length() > chars.length) {
            throw new IllegalArgumentException();
        }
        length = text.length();
        text.getChars(0, length, chars, 0);
    }

    void setChars(char[] data, int offset, int count) {
        if (data == null) {
            length = 0;
            return;
        }
        checkRange(data, offset, count);
        if (count > chars.length) {
            throw new IllegalArgumentException();
        }
        System.arraycopy(data, offset, chars, 0, count);
        length = count;
    }

    void delete(int offset, int count) {
        if (offset < 0 || count < 0 || count > length - offset) {
            throw new StringIndexOutOfBoundsException();
        }
        System.arraycopy(chars, offset + count, chars, offset, length - offset - count);
        length -= count;
    }

    void insertChars(char[] data, int offset, int count, int position) {
        if (data == null) {
            throw new NullPointerException();
        }
        checkRange(data, offset, count);
        if (count > chars.length - length) {
            throw new IllegalArgumentException();
        }
        int at = clamp(position);
        System.arraycopy(chars, at, chars, at + count, length - at);
        System.arraycopy(data, offset, chars, at, count);
        length += count;
    }

    void insertString(String text, int position) {
        if (text == null) {
            throw new NullPointerException();
        }
        int count = text.length();
        if (length + count > chars.length) {
            throw new IllegalArgumentException();
        }
        int at = clamp(position);
        System.arraycopy(chars, at, chars, at + count, length - at);
        text.getChars(0, count, chars, at);
        length += count;
    }

    /** A position within 0..length. */
    int clamp(int position) {
        return position < 0 ? 0 : position > length ? length : position;
    }

    private static void checkRange(char[] data, int offset, int count) {
        if (offset < 0 || count < 0 || count > data.length - offset) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    /** Empty, or an optional leading '-' and then at least one digit and only digits. */
    static boolean isNumeric(char[] text, int length) {
        if (length == 0) {
            return true;
        }
        int start = text[0] == '-' ? 1 : 0;
        if (start == length) {
            return false;
        }
        for (int i = start; i < length; i++) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
        }
        return true;
    }

    /** Empty, or an optional leading '-', digits and at most one '.', and a digit at least. */
    static boolean isDecimal(char[] text, int length) {
        if (length == 0) {
            return true;
        }
        boolean point = false;
        boolean digit = false;
        for (int i = text[0] == '-' ? 1 : 0; i < length; i++) {
            char c = text[i];
            if (c == '.') {
                if (point) {
                    return false;
                }
                point = true;
            } else if (c >= '0' && c <= '9') {
                digit = true;
            } else {
                return false;
            }
        }
        return digit;
    }
}
