package javax.microedition.lcdui.game;

import com.vorx.midp.lcdui.LcduiAccess;
import com.vorx.midp.lcdui.NativeUIPeer;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;

/**
 * A canvas the application draws into off the screen and flushes to it itself, with key
 * states it polls. The picture is as large as the full screen.
 */
public abstract class GameCanvas extends Canvas {
    public static final int UP_PRESSED = 1 << Canvas.UP;
    public static final int DOWN_PRESSED = 1 << Canvas.DOWN;
    public static final int LEFT_PRESSED = 1 << Canvas.LEFT;
    public static final int RIGHT_PRESSED = 1 << Canvas.RIGHT;
    public static final int FIRE_PRESSED = 1 << Canvas.FIRE;
    public static final int GAME_A_PRESSED = 1 << Canvas.GAME_A;
    public static final int GAME_B_PRESSED = 1 << Canvas.GAME_B;
    public static final int GAME_C_PRESSED = 1 << Canvas.GAME_C;
    public static final int GAME_D_PRESSED = 1 << Canvas.GAME_D;

    final GameCanvasBuffer buffer;

    protected GameCanvas(boolean suppressKeyEvents) {
        LcduiAccess.lcdui().canvasSetSuppressKeyEvents(this, suppressKeyEvents);
        Display display = LcduiAccess.lcdui().currentDisplay();
        NativeUIPeer peer = LcduiAccess.lcdui().currentDisplayPeer();
        buffer = new GameCanvasBuffer(peer.getFullWidth(display), peer.getFullHeight(display));
    }

    protected Graphics getGraphics() {
        return buffer.getGraphics();
    }

    /**
     * The keys down now and the keys pressed since the last call (bit n for game action n);
     * 0 while the canvas is not shown.
     */
    public int getKeyStates() {
        if (!isShown()) {
            return 0;
        }
        return LcduiAccess.lcdui().canvasTakeKeyStates(this);
    }

    public void paint(Graphics g) {
        if (g == null) {
            throw new NullPointerException();
        }
        synchronized (LcduiAccess.lcdui().getLcduiLock()) {
            if (isShown()) {
                LcduiAccess.lcdui().currentDisplayPeer().paintGameCanvas(this, buffer.currentImage(), g);
            }
        }
    }

    public void flushGraphics(int x, int y, int width, int height) {
        int x1 = Math.max(x, 0);
        int y1 = Math.max(y, 0);
        int x2 = Math.min(x + width, buffer.width());
        int y2 = Math.min(y + height, buffer.height());
        if (x2 - x1 < 1 || y2 - y1 < 1) {
            return;
        }
        synchronized (LcduiAccess.lcdui().canvasGetGraphicsLock(this)) {
            synchronized (LcduiAccess.lcdui().getLcduiLock()) {
                if (isShown()) {
                    LcduiAccess.lcdui().currentDisplayPeer().flushGraphicsRegion(this,
                            buffer.currentImage(), x1, y1, x2 - x1, y2 - y1);
                }
            }
        }
    }

    public void flushGraphics() {
        synchronized (LcduiAccess.lcdui().canvasGetGraphicsLock(this)) {
            synchronized (LcduiAccess.lcdui().getLcduiLock()) {
                if (isShown()) {
                    LcduiAccess.lcdui().currentDisplayPeer().flushGraphics(this, buffer.currentImage());
                }
            }
        }
    }

    /** The screen turned: the picture follows, keeping what was drawn. */
    void notifySizeChanged(int w, int h) {
        buffer.sizeChanged(w, h);
    }
}
