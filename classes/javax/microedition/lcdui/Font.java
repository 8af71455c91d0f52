package javax.microedition.lcdui;

import java.util.Hashtable;

/**
 * A font: face, style and size mapped onto a device font of the text renderer. Fonts are
 * made once per face, style and size and then shared; the default font is a separate
 * object even when another font has the same attributes.
 *
 * The natives read the fields in their declared order (face, style, size, baseline,
 * fontHeight).
 */
public final class Font {
    public static final int FACE_SYSTEM = 0;
    public static final int FACE_MONOSPACE = 32;
    public static final int FACE_PROPORTIONAL = 64;
    public static final int STYLE_PLAIN = 0;
    public static final int STYLE_BOLD = 1;
    public static final int STYLE_ITALIC = 2;
    public static final int STYLE_UNDERLINED = 4;
    public static final int SIZE_MEDIUM = 0;
    public static final int SIZE_SMALL = 8;
    public static final int SIZE_LARGE = 16;
    public static final int FONT_STATIC_TEXT = 0;
    public static final int FONT_INPUT_TEXT = 1;

    private int face;
    private int style;
    private int size;
    /** The ascent in pixels. */
    private int baseline;
    /** Ascent, descent and external leading. */
    private int fontHeight;

    /** Made on first use: its metrics come from the renderer, which start-up does not need. */
    private static Font defaultFont;
    private static final Hashtable fonts = new Hashtable(4);

    private Font(int face, int style, int size) {
        this.face = face;
        this.style = style;
        this.size = size;
        initMetrics();
    }

    /** Sets baseline and fontHeight from the renderer's metrics of this face, style and size. */
    private native void initMetrics();

    public static Font getDefaultFont() {
        synchronized (fonts) {
            if (defaultFont == null) {
                defaultFont = new Font(FACE_SYSTEM, STYLE_PLAIN, SIZE_MEDIUM);
            }
            return defaultFont;
        }
    }

    public static Font getFont(int specifier) {
        if (specifier != FONT_STATIC_TEXT && specifier != FONT_INPUT_TEXT) {
            throw new IllegalArgumentException();
        }
        return getDefaultFont();
    }

    public static Font getFont(int face, int style, int size) {
        if ((face != FACE_SYSTEM && face != FACE_MONOSPACE && face != FACE_PROPORTIONAL)
                || (style & ~(STYLE_BOLD | STYLE_ITALIC | STYLE_UNDERLINED)) != 0
                || (size != SIZE_MEDIUM && size != SIZE_SMALL && size != SIZE_LARGE)) {
            throw new IllegalArgumentException();
        }
        Integer key = new Integer(face | style | size);
        synchronized (fonts) {
            Font font = (Font) fonts.get(key);
            if (font == null) {
                font = new Font(face, style, size);
                fonts.put(key, font);
            }
            return font;
        }
    }

    public int getFace() {
        return face;
    }

    public int getStyle() {
        return style;
    }

    public int getSize() {
        return size;
    }

    public boolean isPlain() {
        return style == STYLE_PLAIN;
    }

    public boolean isBold() {
        return (style & STYLE_BOLD) != 0;
    }

    public boolean isItalic() {
        return (style & STYLE_ITALIC) != 0;
    }

    public boolean isUnderlined() {
        return (style & STYLE_UNDERLINED) != 0;
    }

    public int getHeight() {
        return fontHeight;
    }

    public int getBaselinePosition() {
        return baseline;
    }

    public int charWidth(char ch) {
        return measure(null, null, ch, 0, 1);
    }

    public int charsWidth(char[] ch, int offset, int length) {
        if (ch == null) {
            throw new NullPointerException();
        }
        if (offset < 0 || length < 0 || length > ch.length - offset) {
            throw new ArrayIndexOutOfBoundsException();
        }
        return measure(null, ch, 0, offset, length);
    }

    public int stringWidth(String str) {
        return measure(str, null, 0, 0, str.length());
    }

    public int substringWidth(String str, int offset, int len) {
        if (offset < 0 || len < 0 || len > str.length() - offset) {
            throw new StringIndexOutOfBoundsException();
        }
        return measure(str, null, 0, offset, len);
    }

    /**
     * The advance sum of count characters from offset of the string, or of the array when
     * the string is null, or of the one character ch when both are null. The range is
     * checked by the callers.
     */
    private native int measure(String str, char[] chars, int ch, int offset, int count);
}
