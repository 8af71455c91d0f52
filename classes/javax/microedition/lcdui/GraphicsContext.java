package javax.microedition.lcdui;

/** One saved drawing state of a Graphics; records are kept for reuse, never freed. */
final class GraphicsContext {
    int translateX;
    int translateY;
    int clipX1;
    int clipY1;
    int clipX2;
    int clipY2;
    int color;
    int grayColor;
    int grayValue;
    int pixel;
    int strokeStyle;
    Font font;
    /** The record for the next deeper save. */
    GraphicsContext next;
    /** The enclosing saved state. */
    GraphicsContext previous;
}
