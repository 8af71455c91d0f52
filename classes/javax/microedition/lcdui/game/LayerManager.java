package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;

/** An ordered list of layers painted through a view window; index 0 is on top. */
public class LayerManager {
    private int count;
    private Layer[] layers;
    private int viewX;
    private int viewY;
    private int viewWidth;
    private int viewHeight;

    public LayerManager() {
        layers = new Layer[4];
        setViewWindow(0, 0, Integer.MAX_VALUE, Integer.MAX_VALUE);
    }

    public void append(Layer l) {
        remove(l);
        insertAt(l, count);
    }

    public void insert(Layer l, int index) {
        if (l == null) {
            throw new NullPointerException();
        }
        int at = indexOf(l);
        if (at < 0 ? index < 0 || index > count : index < 0 || index > count - 1) {
            throw new IndexOutOfBoundsException();
        }
        if (at >= 0) {
            removeAt(at);
        }
        insertAt(l, index);
    }

    public Layer getLayerAt(int index) {
        if (index < 0 || index >= count) {
            throw new IndexOutOfBoundsException();
        }
        return layers[index];
    }

    public int getSize() {
        return count;
    }

    public void remove(Layer l) {
        if (l == null) {
            throw new NullPointerException();
        }
        int at = indexOf(l);
        if (at >= 0) {
            removeAt(at);
        }
    }

    public void paint(Graphics g, int x, int y) {
        if (g == null) {
            throw new NullPointerException();
        }
        int clipX = g.getClipX(), clipY = g.getClipY();
        int clipWidth = g.getClipWidth(), clipHeight = g.getClipHeight();
        int dx = x - viewX, dy = y - viewY;
        g.translate(dx, dy);
        g.clipRect(viewX, viewY, viewWidth, viewHeight);
        for (int i = count - 1; i >= 0; i--) {
            Layer layer = layers[i];
            if (layer.isVisible()) {
                layer.paint(g);
            }
        }
        g.translate(-dx, -dy);
        g.setClip(clipX, clipY, clipWidth, clipHeight);
    }

    public void setViewWindow(int x, int y, int width, int height) {
        if (width < 0 || height < 0) {
            throw new IllegalArgumentException();
        }
        viewX = x;
        viewY = y;
        viewWidth = width;
        viewHeight = height;
    }

    /** The layer's index searched from the end, or -1. */
    private int indexOf(Layer l) {
        for (int i = count - 1; i >= 0; i--) {
            if (layers[i] == l) {
                return i;
            }
        }
        return -1;
    }

    private void insertAt(Layer l, int index) {
        if (count == layers.length) {
            Layer[] larger = new Layer[count + 4];
            System.arraycopy(layers, 0, larger, 0, count);
            layers = larger;
        }
        System.arraycopy(layers, index, layers, index + 1, count - index);
        layers[index] = l;
        count++;
    }

    private void removeAt(int index) {
        System.arraycopy(layers, index + 1, layers, index, count - index - 1);
        layers[--count] = null;
    }
}
