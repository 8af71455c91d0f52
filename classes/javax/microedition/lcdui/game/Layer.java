package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;

/** A visual element of a game scene: a position, a size and visibility. */
public abstract class Layer {
    int x;
    int y;
    int width;
    int height;
    byte visible;

    Layer(int width, int height) {
        visible = 1;
        setWidthImpl(width);
        setHeightImpl(height);
    }

    public void setPosition(int x, int y) {
        this.x = x;
        this.y = y;
    }

    public void move(int dx, int dy) {
        x += dx;
        y += dy;
    }

    public void setVisible(boolean visible) {
        this.visible = (byte) (visible ? 1 : 0);
    }

    public abstract void paint(Graphics g);

    void setWidthImpl(int width) {
        if (width < 0) {
            throw new IllegalArgumentException();
        }
        this.width = width;
    }

    void setHeightImpl(int height) {
        if (height < 0) {
            throw new IllegalArgumentException();
        }
        this.height = height;
    }

    public final int getX() {
        return x;
    }

    public final int getY() {
        return y;
    }

    public final int getWidth() {
        return width;
    }

    public final int getHeight() {
        return height;
    }

    public final boolean isVisible() {
        return visible != 0;
    }
}
