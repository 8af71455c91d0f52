package javax.microedition.lcdui;

import com.vorx.ams.session.AppErrorListeners;
import com.vorx.midp.lcdui.ItemPeer;
import com.vorx.midp.lcdui.NativeUIPeer;

/**
 * A form item the application draws itself. Its callbacks run on the display's event
 * thread, each guarded: what the application throws is reported and goes no further (a
 * size query that fails answers 10). Repaints are queued with the peer of the display its
 * form is shown on and drawn later; while the item is not visible (before its first paint or
 * show notification, after a hide notification) or its form is not shown, repaint and
 * invalidate do nothing.
 */
public abstract class CustomItem extends Item {
    protected static final int NONE = 0;
    protected static final int TRAVERSE_HORIZONTAL = 1;
    protected static final int TRAVERSE_VERTICAL = 2;
    protected static final int KEY_PRESS = 4;
    protected static final int KEY_RELEASE = 8;
    protected static final int KEY_REPEAT = 0x10;
    protected static final int POINTER_PRESS = 0x20;
    protected static final int POINTER_RELEASE = 0x40;
    protected static final int POINTER_DRAG = 0x80;

    private static final int FAILED_SIZE = 10;

    private boolean visible;
    /** The preferred content size (width, height) asked ahead of the next build, or null. */
    private int[] askedSize;
    /** The size the item's native counterpart was last made with, or null. */
    private int[] keptSize;

    protected CustomItem(String label) {
        super(label);
    }

    public int getGameAction(int keyCode) {
        if (keyCode == 0) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUILock) {
            return Display.currentUiPeer().getCanvasGameAction(keyCode);
        }
    }

    protected final int getInteractionModes() {
        synchronized (Display.LCDUILock) {
            NativeUIPeer peer = Display.currentUiPeer();
            int modes = KEY_PRESS | KEY_RELEASE | TRAVERSE_HORIZONTAL | TRAVERSE_VERTICAL;
            if (peer.hasItemRepeatEvents(this)) {
                modes |= KEY_REPEAT;
            }
            if (peer.hasItemPointerEvents(this)) {
                modes |= POINTER_PRESS | POINTER_RELEASE;
            }
            if (peer.hasItemPointerMotionEvents(this)) {
                modes |= POINTER_DRAG;
            }
            return modes;
        }
    }

    protected final void invalidate() {
        NativeUIPeer peer = shownPeer();
        if (peer != null) {
            peer.invalidateCustomItem(this);
        }
    }

    protected final void repaint() {
        NativeUIPeer peer = shownPeer();
        if (peer != null) {
            peer.repaintCustomItem(this);
        }
    }

    protected final void repaint(int x, int y, int w, int h) {
        NativeUIPeer peer = shownPeer();
        if (peer != null) {
            peer.repaintCustomItemRegion(this, x, y, w, h);
        }
    }

    /**
     * The peer of the display the item's screen is shown on, while the item is visible;
     * null otherwise. Read without a lock: a screen that goes meanwhile leaves at most one
     * request for an item the peer no longer knows, which it drops.
     */
    private NativeUIPeer shownPeer() {
        if (!visible) {
            return null;
        }
        Form form = owner;
        Display display = form == null ? null : form.shownOn;
        return display == null ? null : display.uiPeer;
    }

    ItemPeer getCustomItemListener() {
        return owner == null ? null : owner.getCustomItemListener();
    }

    ItemPeer getItemListener() {
        return getCustomItemListener();
    }

    protected abstract int getMinContentWidth();

    protected abstract int getMinContentHeight();

    protected abstract int getPrefContentWidth(int height);

    protected abstract int getPrefContentHeight(int width);

    protected abstract void paint(Graphics g, int w, int h);

    protected boolean traverse(int dir, int viewportWidth, int viewportHeight, int[] visRect) {
        return false;
    }

    protected void traverseOut() {
    }

    protected void hideNotify() {
    }

    protected void showNotify() {
    }

    protected void sizeChanged(int w, int h) {
    }

    protected void keyPressed(int keyCode) {
    }

    protected void keyReleased(int keyCode) {
    }

    protected void keyRepeated(int keyCode) {
    }

    protected void pointerPressed(int x, int y) {
    }

    protected void pointerDragged(int x, int y) {
    }

    protected void pointerReleased(int x, int y) {
    }

    private void report(Throwable t) {
        AppErrorListeners.notifyCallbackError(t, this, this);
    }

    /** Paints the content area, cleared to white first; the first paint makes it visible. */
    void firePaint(Graphics g, int w, int h) {
        fireShowNotify();
        try {
            int colour = g.getColor();
            g.setColor(-1);
            g.fillRect(0, 0, 2147483647, 2147483647);
            g.setColor(colour);
            paint(g, w, h);
        } catch (Throwable t) {
            report(t);
        }
    }

    void fireShowNotify() {
        if (visible) {
            return;
        }
        visible = true;
        try {
            showNotify();
        } catch (Throwable t) {
            report(t);
        }
    }

    void fireHideNotify() {
        if (!visible) {
            return;
        }
        visible = false;
        try {
            hideNotify();
        } catch (Throwable t) {
            report(t);
        }
    }

    void fireSizeChanged(int w, int h) {
        try {
            sizeChanged(w, h);
        } catch (Throwable t) {
            report(t);
        }
    }

    boolean fireTraverse(int dir, int viewportWidth, int viewportHeight, int[] visRect) {
        try {
            return traverse(dir, viewportWidth, viewportHeight, visRect);
        } catch (Throwable t) {
            report(t);
            return false;
        }
    }

    void fireTraverseOut() {
        try {
            traverseOut();
        } catch (Throwable t) {
            report(t);
        }
    }

    void fireKey(int type, int keyCode) {
        try {
            if (type == 0) {
                keyPressed(keyCode);
            } else if (type == 1) {
                keyRepeated(keyCode);
            } else if (type == 2) {
                keyReleased(keyCode);
            }
        } catch (Throwable t) {
            report(t);
        }
    }

    void firePointer(int type, int x, int y) {
        try {
            if (type == 0) {
                pointerPressed(x, y);
            } else if (type == 1) {
                pointerDragged(x, y);
            } else if (type == 2) {
                pointerReleased(x, y);
            }
        } catch (Throwable t) {
            report(t);
        }
    }

    void setAskedSize(int[] size) {
        synchronized (Display.LCDUILock) {
            askedSize = size;
        }
    }

    int[] takeAskedSize() {
        synchronized (Display.LCDUILock) {
            int[] size = askedSize;
            askedSize = null;
            if (size != null) {
                keptSize = size;
            }
            return size;
        }
    }

    /** The size last taken, for a native counterpart made again without asking; or null. */
    int[] keptSize() {
        synchronized (Display.LCDUILock) {
            return keptSize;
        }
    }

    int getMinContentWidthTrusted() {
        try {
            return getMinContentWidth();
        } catch (Throwable t) {
            report(t);
            return FAILED_SIZE;
        }
    }

    int getMinContentHeightTrusted() {
        try {
            return getMinContentHeight();
        } catch (Throwable t) {
            report(t);
            return FAILED_SIZE;
        }
    }

    int getPrefContentWidthTrusted(int height) {
        try {
            return getPrefContentWidth(height);
        } catch (Throwable t) {
            report(t);
            return FAILED_SIZE;
        }
    }

    int getPrefContentHeightTrusted(int width) {
        try {
            return getPrefContentHeight(width);
        } catch (Throwable t) {
            report(t);
            return FAILED_SIZE;
        }
    }
}
