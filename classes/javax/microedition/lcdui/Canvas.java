package javax.microedition.lcdui;

import com.vorx.ams.session.AppErrorListeners;
import com.vorx.midp.lcdui.CanvasPeer;
import com.vorx.midp.lcdui.DisplayablePeer;
import com.vorx.midp.lcdui.NativeUIPeer;

/**
 * A displayable the application paints itself. The peer delivers keys, pointer events and
 * paints through the fire operations on the display's event thread; repaint requests are
 * kept here (nothing, all, or a region that grows to the bounding box of the requests) and
 * queued with the peer, which paints through firePaint with its off-screen Graphics.
 */
public abstract class Canvas extends Displayable {
    public static final int UP = 1;
    public static final int DOWN = 6;
    public static final int LEFT = 2;
    public static final int RIGHT = 5;
    public static final int FIRE = 8;
    public static final int GAME_A = 9;
    public static final int GAME_B = 10;
    public static final int GAME_C = 11;
    public static final int GAME_D = 12;
    public static final int KEY_NUM0 = 48;
    public static final int KEY_NUM1 = 49;
    public static final int KEY_NUM2 = 50;
    public static final int KEY_NUM3 = 51;
    public static final int KEY_NUM4 = 52;
    public static final int KEY_NUM5 = 53;
    public static final int KEY_NUM6 = 54;
    public static final int KEY_NUM7 = 55;
    public static final int KEY_NUM8 = 56;
    public static final int KEY_NUM9 = 57;
    public static final int KEY_STAR = 42;
    public static final int KEY_POUND = 35;

    static final int REPAINT_NONE = 0;
    static final int REPAINT_ALL = 1;
    static final int REPAINT_REGION = 2;

    boolean fullScreen;
    boolean suppressKeyEvents;
    /** Bit n is set while a key with game action n is down (bit 0: keys without one). */
    int keyStates;
    int repaintState;
    int repaintX;
    int repaintY;
    int repaintWidth;
    int repaintHeight;
    CanvasPeer canvasListener;
    Object canvasGraphicsLock;
    boolean painting;
    /** The bits of keys pressed since the states were last taken, even if released since. */
    int pressedKeyStates;

    protected Canvas() {
        super(null);
    }

    public int getGameAction(int keyCode) {
        checkKeyCode(keyCode);
        int action;
        synchronized (Display.LCDUILock) {
            action = owner().uiPeer.getCanvasGameAction(keyCode);
        }
        if (action < 0) {
            throw new IllegalArgumentException();
        }
        return action;
    }

    public String getKeyName(int keyCode) {
        checkKeyCode(keyCode);
        synchronized (Display.LCDUILock) {
            return owner().uiPeer.getKeyName(keyCode);
        }
    }

    public int getKeyCode(int gameAction) {
        if (gameAction < UP || gameAction > GAME_D) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUILock) {
            return owner().uiPeer.getKeyCode(gameAction);
        }
    }

    private static void checkKeyCode(int keyCode) {
        if (keyCode == 0 || keyCode >= 0x10000) {
            throw new IllegalArgumentException();
        }
    }

    /** The display showing the canvas, else the current context's display. */
    private Display owner() {
        return shownOn != null ? shownOn : Display.currentDisplay();
    }

    public boolean hasPointerEvents() {
        synchronized (Display.LCDUILock) {
            Display d = owner();
            return d.capabilities.hasPointerEvents(d);
        }
    }

    public boolean hasPointerMotionEvents() {
        synchronized (Display.LCDUILock) {
            Display d = owner();
            return d.capabilities.hasPointerMotionEvents(d);
        }
    }

    public boolean hasRepeatEvents() {
        synchronized (Display.LCDUILock) {
            Display d = owner();
            return d.capabilities.hasRepeatEvents(d);
        }
    }

    public boolean isDoubleBuffered() {
        synchronized (Display.LCDUILock) {
            Display d = owner();
            return d.capabilities.isDoubleBuffered(d);
        }
    }

    protected void hideNotify() {
    }

    protected void showNotify() {
    }

    protected void keyPressed(int keyCode) {
    }

    protected void keyReleased(int keyCode) {
    }

    protected void keyRepeated(int keyCode) {
    }

    protected void pointerDragged(int x, int y) {
    }

    protected void pointerPressed(int x, int y) {
    }

    protected void pointerReleased(int x, int y) {
    }

    protected abstract void paint(Graphics g);

    /**
     * Paints the canvas into the peer's g limited to the given clip and to the pending
     * region. Whatever paint does, g comes back with the state it had, and an exception of
     * paint is reported and goes no further. A canvas that is not shown (it left the screen,
     * or its showNotify has not returned yet) is not painted: the check and the screen's
     * leaving both hold the LCDUI lock, and hide waits for a paint that passed the check.
     */
    void firePaint(Graphics g, int clipX, int clipY, int clipW, int clipH) {
        int state;
        int x;
        int y;
        int w;
        int h;
        synchronized (Display.LCDUILock) {
            if (shownOn == null) {
                return;
            }
            state = repaintState;
            x = repaintX;
            y = repaintY;
            w = repaintWidth;
            h = repaintHeight;
            repaintState = REPAINT_NONE;
        }
        g.push_context();
        try {
            g.setColor(0);
            g.setFont(null);
            g.setStrokeStyle(Graphics.SOLID);
            g.clipRect(clipX, clipY, clipW, clipH);
            g.setHardClip();
            if (state == REPAINT_REGION) {
                g.clipRect(x, y, w, h);
            }
            painting = true;
            paint(g);
        } catch (Throwable t) {
            AppErrorListeners.notifyCallbackError(t, this, this);
        } finally {
            painting = false;
            g.clearHardClip();
            g.pop_context();
        }
    }

    Object getGraphicsLock() {
        if (canvasGraphicsLock == null) {
            canvasGraphicsLock = owner().uiPeer.getGraphicsLock();
        }
        return canvasGraphicsLock;
    }

    boolean isPainting() {
        return painting;
    }

    public void setFullScreenMode(boolean mode) {
        synchronized (Display.LCDUILock) {
            if (mode == fullScreen) {
                return;
            }
            fullScreen = mode;
            if (canvasListener != null) {
                canvasListener.setFullScreenMode(this, mode);
            }
        }
    }

    boolean isFullScreenMode() {
        return fullScreen;
    }

    void setCanvasListener(CanvasPeer listener) {
        synchronized (Display.LCDUILock) {
            canvasListener = listener;
        }
    }

    DisplayablePeer getDisplayableListener() {
        return canvasListener;
    }

    void fireKeyPressed(int keyCode) {
        synchronized (Display.LCDUILock) {
            int action = actionOf(keyCode);
            int bit = 1 << (action & 31);
            keyStates |= bit;
            pressedKeyStates |= bit;
            if (suppressKeyEvents && action != 0) {
                return;
            }
        }
        try {
            keyPressed(keyCode);
        } catch (Throwable t) {
            AppErrorListeners.notifyCallbackError(t, this, this);
        }
    }

    void fireKeyReleased(int keyCode) {
        synchronized (Display.LCDUILock) {
            int action = actionOf(keyCode);
            keyStates &= ~(1 << (action & 31));
            if (suppressKeyEvents && action != 0) {
                return;
            }
        }
        try {
            keyReleased(keyCode);
        } catch (Throwable t) {
            AppErrorListeners.notifyCallbackError(t, this, this);
        }
    }

    void fireKeyRepeated(int keyCode) {
        synchronized (Display.LCDUILock) {
            if (suppressKeyEvents && actionOf(keyCode) != 0) {
                return;
            }
        }
        try {
            keyRepeated(keyCode);
        } catch (Throwable t) {
            AppErrorListeners.notifyCallbackError(t, this, this);
        }
    }

    /** The game action of a key, 0 for keys the device does not know. */
    private int actionOf(int keyCode) {
        int action = owner().uiPeer.getCanvasGameAction(keyCode);
        return action < 0 ? 0 : action;
    }

    void firePointerPressed(int x, int y) {
        try {
            pointerPressed(x, y);
        } catch (Throwable t) {
            AppErrorListeners.notifyCallbackError(t, this, this);
        }
    }

    void firePointerDragged(int x, int y) {
        try {
            pointerDragged(x, y);
        } catch (Throwable t) {
            AppErrorListeners.notifyCallbackError(t, this, this);
        }
    }

    void firePointerReleased(int x, int y) {
        try {
            pointerReleased(x, y);
        } catch (Throwable t) {
            AppErrorListeners.notifyCallbackError(t, this, this);
        }
    }

    void setSuppressKeyEvents(boolean flag) {
        synchronized (Display.LCDUILock) {
            suppressKeyEvents = flag;
        }
    }

    /**
     * The keys down now together with the keys pressed since the last call, which a game
     * loop polling between a quick press and its release would otherwise miss.
     */
    int takeKeyStates() {
        synchronized (Display.LCDUILock) {
            int states = keyStates | pressedKeyStates;
            pressedKeyStates = 0;
            return states;
        }
    }

    void fireVisibilityChanged(boolean shown) {
        synchronized (Display.LCDUILock) {
            if (canvasListener != null) {
                canvasListener.visibilityChanged(this, shown);
            }
        }
    }

    public final void repaint() {
        synchronized (Display.LCDUILock) {
            if (shownOn == null || repaintState == REPAINT_ALL) {
                return;
            }
            repaintState = REPAINT_ALL;
            shownOn.uiPeer.repaintCanvas(this);
        }
    }

    public final void repaint(int x, int y, int width, int height) {
        synchronized (Display.LCDUILock) {
            if (shownOn == null || repaintState == REPAINT_ALL) {
                return;
            }
            if (repaintState == REPAINT_NONE) {
                repaintX = x;
                repaintY = y;
                repaintWidth = width;
                repaintHeight = height;
                repaintState = REPAINT_REGION;
            } else {
                int right = Math.max(repaintX + repaintWidth, x + width);
                int bottom = Math.max(repaintY + repaintHeight, y + height);
                repaintX = Math.min(repaintX, x);
                repaintY = Math.min(repaintY, y);
                repaintWidth = right - repaintX;
                repaintHeight = bottom - repaintY;
            }
            shownOn.uiPeer.repaintCanvas(this);
        }
    }

    public final void serviceRepaints() {
        NativeUIPeer peer;
        synchronized (getGraphicsLock()) {
            synchronized (Display.LCDUILock) {
                if (repaintState == REPAINT_NONE || shownOn == null) {
                    peer = null;
                } else {
                    peer = shownOn.uiPeer;
                }
            }
        }
        if (peer == null) {
            Thread.yield();
        } else {
            peer.serviceRepaints(this);
        }
    }

    void setShown(Display display, Item item) {
        super.setShown(display, item);
        repaint();
    }

    void show() {
        super.show();
        synchronized (Display.LCDUILock) {
            pressedKeyStates = 0;
        }
        fireVisibilityChanged(true);
        try {
            showNotify();
        } catch (Throwable t) {
            AppErrorListeners.notifyCallbackError(t, this, this);
        }
    }

    void hide() {
        // The canvas left the screen already, so no paint begins any more; one that began
        // before ends before the canvas hears of its hide.
        synchronized (getGraphicsLock()) {
            super.hide();
        }
        fireVisibilityChanged(false);
        try {
            hideNotify();
        } catch (Throwable t) {
            AppErrorListeners.notifyCallbackError(t, this, this);
        }
        synchronized (Display.LCDUILock) {
            repaintState = REPAINT_NONE;
        }
    }

    protected void sizeChanged(int w, int h) {
    }
}
