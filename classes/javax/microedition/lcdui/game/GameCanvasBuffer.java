package javax.microedition.lcdui.game;

import com.vorx.midp.lcdui.LcduiAccess;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * The off-screen pictures of a game canvas, one per screen orientation, and every Graphics
 * handed out for them, so that a rotation can point them all at the other picture.
 */
final class GameCanvasBuffer {
    private final Image portrait;
    private final Image landscape;
    private Image currentImage;
    private Graphics lastGraphics;
    final WeakObjectList handedOut = new WeakObjectList();
    int collectThreshold = 128;
    private int bufferWidth;
    private int bufferHeight;

    GameCanvasBuffer(int width, int height) {
        // The canvas's screen, not images of the MIDlet's: outside the image budget.
        portrait = LcduiAccess.lcdui().createScreenImage(width, height);
        landscape = LcduiAccess.lcdui().createScreenImage(height, width);
        currentImage = portrait;
        bufferWidth = width;
        bufferHeight = height;
    }

    synchronized Image currentImage() {
        return currentImage;
    }

    synchronized int width() {
        return bufferWidth;
    }

    synchronized int height() {
        return bufferHeight;
    }

    /** A new Graphics for the current picture; forgotten ones are dropped now and then. */
    synchronized Graphics getGraphics() {
        Graphics g = currentImage.getGraphics();
        lastGraphics = g;
        handedOut.add(g);
        if (handedOut.size() >= collectThreshold) {
            System.gc();
            removeCollected();
            if (handedOut.size() >= collectThreshold) {
                collectThreshold *= 2;
            }
        }
        return g;
    }

    private void removeCollected() {
        for (int i = handedOut.size() - 1; i >= 0; i--) {
            if (handedOut.get(i) == null) {
                handedOut.remove(i);
            }
        }
    }

    /** On a change of orientation the picture switches, keeping its content scaled. */
    synchronized void sizeChanged(int w, int h) {
        boolean toLandscape = bufferHeight >= bufferWidth && h < w;
        boolean toPortrait = bufferWidth >= bufferHeight && w < h;
        if (!toLandscape && !toPortrait) {
            return;
        }
        bufferWidth = w;
        bufferHeight = h;
        Image old = currentImage;
        currentImage = old == portrait ? landscape : portrait;
        scale(old, currentImage);
        for (int i = handedOut.size() - 1; i >= 0; i--) {
            Graphics g = (Graphics) handedOut.get(i);
            if (g == null) {
                handedOut.remove(i);
            } else {
                LcduiAccess.lcdui().graphicsSetDestinationImage(g, currentImage);
            }
        }
    }

    /** Nearest-neighbour scaling in integer steps, one row at a time. */
    private static void scale(Image src, Image dst) {
        int sw = src.getWidth();
        int sh = src.getHeight();
        int dw = dst.getWidth();
        int dh = dst.getHeight();
        int[] srcRow = new int[sw];
        int[] dstRow = new int[dw];
        Graphics g = dst.getGraphics();
        int sy = 0;
        int yRemainder = 0;
        int loadedRow = -1;
        for (int r = 0; r < dh; r++) {
            if (sy != loadedRow) {
                src.getRGB(srcRow, 0, sw, 0, sy, sw, 1);
                loadedRow = sy;
            }
            int sx = 0;
            int xRemainder = 0;
            for (int c = 0; c < dw; c++) {
                dstRow[c] = srcRow[sx];
                sx += sw / dw;
                xRemainder += sw % dw;
                if (xRemainder >= dw) {
                    xRemainder -= dw;
                    sx++;
                }
            }
            g.drawRGB(dstRow, 0, dw, 0, r, dw, 1, true);
            sy += sh / dh;
            yRemainder += sh % dh;
            if (yRemainder >= dh) {
                yRemainder -= dh;
                sy++;
            }
        }
    }
}
