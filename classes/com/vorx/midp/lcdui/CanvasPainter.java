package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * The pictures the peer hands the form window: a canvas paints into an off-screen image
 * (the platform's, outside the suite's image budget)
 * that only grows while the screen stays (dropped at every switch), and each paint or
 * game-canvas flush copies from it; a custom item paints into a new image of its content
 * size each time.
 */
final class CanvasPainter {
    private final FormWindowPeer peer;
    private Graphics offscreen;
    private Image offscreenImage;
    private int bufferWidth;
    private int bufferHeight;

    CanvasPainter(FormWindowPeer peer) {
        this.peer = peer;
    }

    /** A new screen: the off-screen picture goes. */
    void drop() {
        offscreen = null;
        offscreenImage = null;
    }

    /** The off-screen Graphics for the canvas, reset; a new image when the canvas outgrew it. */
    private Graphics graphicsFor(Displayable canvas) {
        int w = peer.getWidth(canvas);
        int h = peer.getHeight(canvas);
        if (offscreen != null && bufferWidth >= w && bufferHeight >= h) {
            LcduiAccess.lcdui().graphicsReset(offscreen);
            return offscreen;
        }
        offscreenImage = LcduiAccess.lcdui().createScreenImage(w, h);
        offscreen = offscreenImage.getGraphics();
        bufferWidth = w;
        bufferHeight = h;
        LcduiAccess.lcdui().graphicsSetScreenGraphicsBehavior(offscreen, true);
        return offscreen;
    }

    /** Paints the whole canvas and copies it to the form window. */
    void paint(Canvas canvas) {
        Graphics g = graphicsFor(canvas);
        Image picture = offscreenImage;
        int w = peer.getWidth(canvas);
        int h = peer.getHeight(canvas);
        LcduiAccess.lcdui().canvasFirePaint(canvas, g, 0, 0, w, h);
        flushIfShown(canvas, picture, 0, 0, w, h);
    }

    void paintRegion(Canvas canvas, int x, int y, int w, int h) {
        Graphics g = graphicsFor(canvas);
        Image picture = offscreenImage;
        g.clipRect(x, y, w, h);
        LcduiAccess.lcdui().canvasFirePaint(canvas, g, x, y, w, h);
        flushIfShown(canvas, picture, x, y, w, h);
    }

    void flush(Displayable canvas, Image buffer) {
        Graphics g = graphicsFor(canvas);
        Image picture = offscreenImage;
        g.drawImage(buffer, 0, 0, Graphics.TOP | Graphics.LEFT);
        flushIfShown(canvas, picture, 0, 0, bufferWidth, bufferHeight);
    }

    void flushRegion(Displayable canvas, Image buffer, int x, int y, int w, int h) {
        Graphics g = graphicsFor(canvas);
        Image picture = offscreenImage;
        g.drawRegion(buffer, x, y, w, h, 0, x, y, Graphics.TOP | Graphics.LEFT);
        flushIfShown(canvas, picture, x, y, w, h);
    }

    /**
     * Copies the picture to the form window while the canvas is the screen shown there. The
     * check and the copy hold the LCDUI lock, under which a display leaves the front: a
     * paint that ends after its display was replaced draws nothing over the new screen.
     */
    private static void flushIfShown(Displayable canvas, Image picture, int x, int y, int w,
            int h) {
        synchronized (LcduiAccess.lcdui().getLcduiLock()) {
            if (PeerIds.has(canvas)) {
                FormNatives.flush(picture, x, y, w, h);
            }
        }
    }

    /** The off-screen picture goes to the form window again. */
    void refresh() {
        Image picture = offscreenImage;
        if (picture != null) {
            FormNatives.flush(picture, 0, 0, bufferWidth, bufferHeight);
        }
    }

    /**
     * Paints a custom item into a new image of its content size and hands the picture to its
     * native item. An item without area paints nothing.
     */
    static void paintCustomItem(CustomItem item, int contentWidth, int contentHeight) {
        if (contentWidth <= 0 || contentHeight <= 0) {
            return;
        }
        Image picture = Image.createImage(contentWidth, contentHeight);
        LcduiAccess.lcdui().customItemFirePaint(item, picture.getGraphics(), contentWidth, contentHeight);
        synchronized (LcduiAccess.lcdui().getLcduiLock()) {
            if (PeerIds.of(item) != 0) {
                FormNatives.paintCustomItem(PeerIds.of(item), picture);
            }
        }
    }
}
