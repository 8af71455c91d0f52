package javax.microedition.lcdui;

/**
 * Drawing into an image. The whole drawing state lives in the fields below, in this order,
 * and the rendering methods are natives that read them directly: the clip words are in
 * target coordinates (translation applied, right and bottom exclusive) and never reach
 * outside the hard clip; `pixel` is `color` as an RGB 5-6-5 pixel; `surface` is scratch
 * space the natives fill with the target's surface record before they draw.
 *
 * Virtual methods are declared in the order the runtime's tables expect.
 */
public class Graphics {
    public static final int HCENTER = 1;
    public static final int VCENTER = 2;
    public static final int LEFT = 4;
    public static final int RIGHT = 8;
    public static final int TOP = 16;
    public static final int BOTTOM = 32;
    public static final int BASELINE = 64;
    public static final int SOLID = 0;
    public static final int DOTTED = 1;

    /** Held while the clip and the hard clip are reset together. */
    Object graphicsLock;
    /** 0: reset, setHardClip and clearHardClip leave the clips alone. */
    byte hardClipEnabled;
    int translateX;
    int translateY;
    int clipX1;
    int clipY1;
    int clipX2;
    int clipY2;
    int hardX1;
    int hardY1;
    int hardX2;
    int hardY2;
    /** 0xAARRGGBB; setColor stores alpha 0xFF. */
    int color;
    /** The colour grayValue was computed for. */
    int grayColor;
    int grayValue;
    int pixel;
    int strokeStyle;
    Font font;
    /** The target's size, each masked to 15 bits. */
    int width;
    int height;
    int surface;
    /** The image drawn into; null only between resize and setDestination. */
    Image target;
    GraphicsContext contextCache;
    GraphicsContext contextTop;
    /** Set for the screen's Graphics: copyArea is refused there. */
    byte screenBehavior;

    Graphics(int width, int height) {
        graphicsLock = new Object();
        hardClipEnabled = 1;
        resize(width, height);
    }

    void setScreenGraphicsBehavior(boolean screen) {
        screenBehavior = (byte) (screen ? 1 : 0);
    }

    public void translate(int x, int y) {
        translateX += x;
        translateY += y;
    }

    public int getTranslateX() {
        return translateX;
    }

    public int getTranslateY() {
        return translateY;
    }

    public int getColor() {
        return color & 0xFFFFFF;
    }

    public int getRedComponent() {
        return (color >> 16) & 0xFF;
    }

    public int getGreenComponent() {
        return (color >> 8) & 0xFF;
    }

    public int getBlueComponent() {
        return color & 0xFF;
    }

    public int getGrayScale() {
        if (grayColor != color) {
            grayValue = (76 * ((color >> 16) & 0xFF) + 150 * ((color >> 8) & 0xFF)
                    + 29 * (color & 0xFF)) >> 8;
            grayColor = color;
        }
        return grayValue;
    }

    public void setColor(int red, int green, int blue) {
        if (((red | green | blue) & ~0xFF) != 0) {
            throw new IllegalArgumentException();
        }
        setColor((red << 16) | (green << 8) | blue);
    }

    public void setColor(int rgb) {
        int word = 0xFF000000 | (rgb & 0xFFFFFF);
        if (word != color) {
            color = word;
            pixel = pixelOf(word);
        }
    }

    public void setGrayScale(int value) {
        if ((value & ~0xFF) != 0) {
            throw new IllegalArgumentException();
        }
        color = 0xFF000000 | (value << 16) | (value << 8) | value;
        grayColor = color;
        grayValue = value;
        pixel = pixelOf(color);
    }

    public Font getFont() {
        return font;
    }

    public void setStrokeStyle(int style) {
        if (style != SOLID && style != DOTTED) {
            throw new IllegalArgumentException();
        }
        strokeStyle = style;
    }

    public int getStrokeStyle() {
        return strokeStyle;
    }

    public void setFont(Font font) {
        this.font = font == null ? Font.getDefaultFont() : font;
    }

    public int getClipX() {
        return clipX1 - translateX;
    }

    public int getClipY() {
        return clipY1 - translateY;
    }

    public int getClipWidth() {
        return clipX2 - clipX1;
    }

    public int getClipHeight() {
        return clipY2 - clipY1;
    }

    public void clipRect(int x, int y, int width, int height) {
        intersect(x, y, width, height, clipX1, clipY1, clipX2, clipY2);
    }

    public void setClip(int x, int y, int width, int height) {
        intersect(x, y, width, height, hardX1, hardY1, hardX2, hardY2);
    }

    public native void drawLine(int x1, int y1, int x2, int y2);

    public native void fillRect(int x, int y, int width, int height);

    public native void drawRect(int x, int y, int width, int height);

    public native void drawRoundRect(int x, int y, int width, int height, int arcWidth,
            int arcHeight);

    public native void fillRoundRect(int x, int y, int width, int height, int arcWidth,
            int arcHeight);

    public native void fillArc(int x, int y, int width, int height, int startAngle,
            int arcAngle);

    public native void drawArc(int x, int y, int width, int height, int startAngle,
            int arcAngle);

    public native void drawString(String str, int x, int y, int anchor);

    public native void drawSubstring(String str, int offset, int len, int x, int y,
            int anchor);

    public native void drawChar(char character, int x, int y, int anchor);

    public native void drawChars(char[] data, int offset, int length, int x, int y,
            int anchor);

    public native void drawImage(Image img, int x, int y, int anchor);

    public native void drawRegion(Image src, int xSrc, int ySrc, int width, int height,
            int transform, int xDest, int yDest, int anchor);

    public native void copyArea(int xSrc, int ySrc, int width, int height, int xDest,
            int yDest, int anchor);

    public native void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3);

    public native void drawRGB(int[] rgbData, int offset, int scanlength, int x, int y,
            int width, int height, boolean processAlpha);

    /** The colour as the RGB 5-6-5 target keeps it: each channel's low bits read as 0. */
    public int getDisplayColor(int color) {
        return color & 0xF8FCF8;
    }

    /** Forgets the target and starts over for one of width x height. */
    void resize(int width, int height) {
        target = null;
        this.width = width & 0x7FFF;
        this.height = height & 0x7FFF;
        reset(0, 0, width, height);
    }

    void setDestination(Image image) {
        target = image;
    }

    void reset(int x1, int y1, int x2, int y2) {
        reset();
        setClip(x1, y1, x2 - x1, y2 - y1);
    }

    void reset() {
        font = Font.getDefaultFont();
        strokeStyle = SOLID;
        color = 0xFF000000;
        grayColor = 0xFF000000;
        grayValue = 0;
        pixel = 0;
        translateX = 0;
        translateY = 0;
        synchronized (graphicsLock) {
            if (hardClipEnabled != 0) {
                clipX1 = 0;
                clipY1 = 0;
                clipX2 = width;
                clipY2 = height;
                hardX1 = 0;
                hardY1 = 0;
                hardX2 = width;
                hardY2 = height;
            }
        }
    }

    void setHardClip() {
        synchronized (graphicsLock) {
            if (hardClipEnabled != 0) {
                hardX1 = clipX1;
                hardY1 = clipY1;
                hardX2 = clipX2;
                hardY2 = clipY2;
            }
        }
    }

    void clearHardClip() {
        synchronized (graphicsLock) {
            if (hardClipEnabled != 0) {
                hardX1 = 0;
                hardY1 = 0;
                hardX2 = width;
                hardY2 = height;
            }
        }
    }

    void push_context() {
        GraphicsContext c;
        if (contextTop == null) {
            if (contextCache == null) {
                contextCache = new GraphicsContext();
            }
            c = contextCache;
        } else {
            if (contextTop.next == null) {
                contextTop.next = new GraphicsContext();
                contextTop.next.previous = contextTop;
            }
            c = contextTop.next;
        }
        c.translateX = translateX;
        c.translateY = translateY;
        c.clipX1 = clipX1;
        c.clipY1 = clipY1;
        c.clipX2 = clipX2;
        c.clipY2 = clipY2;
        c.color = color;
        c.grayColor = grayColor;
        c.grayValue = grayValue;
        c.pixel = pixel;
        c.strokeStyle = strokeStyle;
        c.font = font;
        contextTop = c;
    }

    void pop_context() {
        GraphicsContext c = contextTop;
        translateX = c.translateX;
        translateY = c.translateY;
        clipX1 = Math.max(c.clipX1, hardX1);
        clipY1 = Math.max(c.clipY1, hardY1);
        clipX2 = Math.min(c.clipX2, hardX2);
        clipY2 = Math.min(c.clipY2, hardY2);
        color = c.color;
        grayColor = c.grayColor;
        grayValue = c.grayValue;
        pixel = c.pixel;
        strokeStyle = c.strokeStyle;
        font = c.font;
        contextTop = c.previous;
    }

    /** The 5-6-5 pixel of a colour word. */
    static int pixelOf(int color) {
        return ((color >> 8) & 0xF800) | ((color >> 5) & 0x07E0) | ((color >> 3) & 0x001F);
    }

    /**
     * Makes the clip the rectangle x, y, width, height (translated) within the limits
     * x1..x2, y1..y2; an empty result leaves the clip empty at the limits' top-left.
     */
    private void intersect(int x, int y, int width, int height, int limitX1, int limitY1,
            int limitX2, int limitY2) {
        int x1 = x + translateX;
        int x2 = x1 + width;
        if (x2 > limitX2 || x2 < x1) {
            x2 = limitX2;
        }
        int y1 = y + translateY;
        int y2 = y1 + height;
        if (y2 > limitY2 || y2 < y1) {
            y2 = limitY2;
        }
        if (x1 < limitX1) {
            x1 = limitX1;
        }
        if (y1 < limitY1) {
            y1 = limitY1;
        }
        if (width > 0 && height > 0 && x1 < x2 && y1 < y2) {
            clipX1 = x1;
            clipY1 = y1;
            clipX2 = x2;
            clipY2 = y2;
        } else {
            clipX1 = limitX1;
            clipX2 = limitX1;
            clipY1 = limitY1;
            clipY2 = limitY1;
        }
    }
}
