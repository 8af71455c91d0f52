package com.vorx.midp.lcdui;

import com.vorx.midp.DisplayInfo;
import com.vorx.midp.PackedEvent;
import com.vorx.midp.events.MidpEventThread;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.LcduiAccessor;
import javax.microedition.lcdui.Ticker;

/**
 * The stand-in for the native screens until they exist. It shows the current Canvas or
 * GameCanvas in the main window and hands it the keys and the pen that reach the display's
 * event thread; other screens show nothing, and commands have no soft keys. A canvas paints
 * into an off-screen image of the main window's client size, which goes to the window after
 * each paint; a game canvas's flushes go to the window straight from its buffer.
 */
public final class StandInPeer extends NativeUIPeer implements CanvasPeer {
    /** Makes a stand-in peer for every new display. */
    static final class Factory implements PeerFactory {
        public NativeUIPeer create(String midletClassName, boolean flag) {
            return new StandInPeer(flag);
        }
    }

    /** The display's event thread, which also hands key and pen events to the canvas. */
    static final class EventThread extends MidpEventThread {
        StandInPeer peer;

        protected void handleEvent(int e) {
            super.handleEvent(e);
            StandInPeer p = peer;
            if (p != null) {
                p.deliver(e);
            }
        }
    }

    /** The most keys held down at once that are told apart as repeats. */
    private static final int KEYS_HELD = 8;

    private Display display;
    private int width;
    private int height;
    /** The screen turned: sizes and the off-screen image are renewed at the next paint. */
    private volatile boolean turned;
    private Image screen;
    private Graphics screenGraphics;
    /** The codes of the keys down now (0: free), so a second press is a repeat. */
    private final int[] keysDown = new int[KEYS_HELD];

    private StandInPeer(boolean flag) {
        super(flag, new EventThread());
        ((EventThread) getEventThread()).peer = this;
        measure();
    }

    /** Makes every display from now on show its canvases through a stand-in peer. */
    public static void install() {
        NativeUIPeer.setFactory(new Factory());
    }

    private void measure() {
        DisplayInfo info = new DisplayInfo();
        width = info.width;
        height = info.canvasHeight;
    }

    /** Shows that region of image in the main window; false when no window shows it. */
    private static native boolean show(Image image, int x, int y, int w, int h);

    /** The canvas shown on this peer's display now, or null. */
    private Canvas shownCanvas() {
        Display d = display;
        if (d == null) {
            return null;
        }
        Displayable current = d.getCurrent();
        if (current instanceof Canvas && current.isShown()) {
            return (Canvas) current;
        }
        return null;
    }

    /** On the event thread: a key or pen event for the canvas shown. */
    void deliver(int e) {
        Canvas canvas = shownCanvas();
        if (canvas == null) {
            return;
        }
        int payload = e >> PackedEvent.PAYLOAD_SHIFT;
        int x = (e >>> PackedEvent.POINTER_X_SHIFT) & PackedEvent.POINTER_COORDINATE_MASK;
        int y = (e >>> PackedEvent.POINTER_Y_SHIFT) & PackedEvent.POINTER_COORDINATE_MASK;
        switch (e & PackedEvent.TYPE_MASK) {
        case PackedEvent.KEY_PRESSED:
            if (keyDown(payload)) {
                LcduiAccessor.canvasFireKeyRepeated(canvas, payload);
            } else {
                LcduiAccessor.canvasFireKeyPressed(canvas, payload);
            }
            break;
        case PackedEvent.KEY_RELEASED:
            keyUp(payload);
            LcduiAccessor.canvasFireKeyReleased(canvas, payload);
            break;
        case PackedEvent.POINTER_PRESSED:
            LcduiAccessor.canvasFirePointerPressed(canvas, x, y);
            break;
        case PackedEvent.POINTER_DRAGGED:
            LcduiAccessor.canvasFirePointerDragged(canvas, x, y);
            break;
        case PackedEvent.POINTER_RELEASED:
            LcduiAccessor.canvasFirePointerReleased(canvas, x, y);
            break;
        default:
            break;
        }
    }

    /** Marks the key down; answers whether it was down already. */
    private boolean keyDown(int code) {
        int free = -1;
        for (int i = 0; i < KEYS_HELD; i++) {
            if (keysDown[i] == code) {
                return true;
            }
            if (keysDown[i] == 0 && free < 0) {
                free = i;
            }
        }
        if (free >= 0) {
            keysDown[free] = code;
        }
        return false;
    }

    private void keyUp(int code) {
        for (int i = 0; i < KEYS_HELD; i++) {
            if (keysDown[i] == code) {
                keysDown[i] = 0;
            }
        }
    }

    private Graphics screenGraphics() {
        if (screen == null) {
            screen = Image.createImage(width, height);
            screenGraphics = screen.getGraphics();
        }
        return screenGraphics;
    }

    protected Display displayOf() {
        return display;
    }

    public void setLookAndFeel(Display d) {
        display = d;
    }

    public void releaseEventQueue() {
    }

    public void registerListeners(Displayable d) {
        if (d instanceof Canvas) {
            LcduiAccessor.canvasSetCanvasListener((Canvas) d, this);
        }
    }

    public int getColor(Display d, int specifier) {
        return specifier == Display.COLOR_BACKGROUND || specifier == Display.COLOR_HIGHLIGHTED_FOREGROUND
                ? 0xFFFFFF : 0;
    }

    public int getBorderStyle(Display d, boolean highlighted) {
        return highlighted ? Graphics.DOTTED : Graphics.SOLID;
    }

    public int getBestImageWidth(Display d, int imageType) {
        return width;
    }

    public int getBestImageHeight(Display d, int imageType) {
        return height;
    }

    public int getWidth(Displayable d) {
        return width;
    }

    public int getHeight(Displayable d) {
        return height;
    }

    public void refresh(int x, int y, int w, int h) {
        Image picture = screen;
        if (picture != null) {
            show(picture, x, y, w, h);
        }
    }

    /** On the event thread, under the paint lock. */
    public void paintDisplayable(Object target) {
        Canvas canvas = shownCanvas();
        if (canvas == null || canvas != target) {
            return;
        }
        if (turned) {
            turned = false;
            measure();
            screen = null;
        }
        Graphics g = screenGraphics();
        Image picture = screen;
        LcduiAccessor.canvasFirePaint(canvas, g, 0, 0, width, height);
        show(picture, 0, 0, width, height);
    }

    public void paintCustomItem(Object item, int contentWidth, int contentHeight) {
    }

    public void paintCustomItemAgain(Object item, int x, int y, int w, int h, int contentWidth,
            int contentHeight) {
    }

    public void flushGraphics(Object canvas, Image buffer) {
        show(buffer, 0, 0, width, height);
    }

    public void flushGraphicsRegion(Object canvas, Image buffer, int x, int y, int w, int h) {
        show(buffer, x, y, w, h);
    }

    protected int contentWidth(Object item) {
        return 0;
    }

    protected int contentHeight(Object item) {
        return 0;
    }

    public void afterEvents(Display d) {
    }

    public void setCurrent(Display d, Displayable displayable) {
    }

    public void requestScreenRotation(Display d) {
        turned = true;
        Canvas canvas = shownCanvas();
        if (canvas != null) {
            canvas.repaint();
        }
    }

    public void setShown(Display d, Displayable displayable, Object item) {
    }

    public void setShownDone(Display d, Displayable displayable) {
    }

    public void setTitle(Displayable displayable, String title) {
    }

    public void setTicker(Displayable displayable, Ticker ticker, String text) {
    }

    public void updateCommands(Displayable displayable, Command command) {
    }

    public void commandRemoved(Displayable displayable, Command command) {
    }

    public void notifyCommandsChanged(Displayable displayable) {
    }

    public void setCommandListener(Displayable displayable, CommandListener listener) {
    }

    public void setFullScreenMode(Canvas canvas, boolean mode) {
    }

    public void visibilityChanged(Canvas canvas, boolean shown) {
    }
}
