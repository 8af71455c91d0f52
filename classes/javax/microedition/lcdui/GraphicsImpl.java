package javax.microedition.lcdui;

/**
 * The Graphics of a mutable image. State changes hold the object's own monitor, so threads
 * that share one Graphics see each change whole.
 */
final class GraphicsImpl extends Graphics {
    GraphicsImpl(Image image) {
        super(image.width, image.height);
        setDestination(image);
    }

    public synchronized void translate(int x, int y) {
        super.translate(x, y);
    }

    public synchronized void setColor(int rgb) {
        super.setColor(rgb);
    }

    public synchronized void setGrayScale(int value) {
        super.setGrayScale(value);
    }

    public synchronized int getClipX() {
        return super.getClipX();
    }

    public synchronized int getClipY() {
        return super.getClipY();
    }

    public synchronized void clipRect(int x, int y, int width, int height) {
        super.clipRect(x, y, width, height);
    }

    public synchronized void setClip(int x, int y, int width, int height) {
        super.setClip(x, y, width, height);
    }

    synchronized void push_context() {
        super.push_context();
    }

    synchronized void pop_context() {
        super.pop_context();
    }
}
