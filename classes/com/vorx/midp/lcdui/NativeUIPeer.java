package com.vorx.midp.lcdui;

import com.vorx.ams.session.AppErrorListeners;
import com.vorx.midp.DeviceKeys;
import com.vorx.midp.DisplayInfo;
import com.vorx.midp.MIDPToolkit;
import com.vorx.midp.events.MidpEventThread;
import com.vorx.util.ObjectList;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;

/**
 * The native peer of one display: it owns the display's event thread, its device effects,
 * its repaint requests with their locks and its deferred serial calls, and it is the
 * display's capability source, display peer and the peer of its displayables. The native
 * screens implement the abstract operations; each passes its arguments to the native side
 * and returns when the native side has applied them. The factory that makes the peers of
 * new displays is installed by whoever provides the native screens.
 */
public abstract class NativeUIPeer implements DisplayCapabilities, DisplayPeer, DisplayablePeer {
    private static PeerFactory factory;
    /** The device's capabilities, which every peer answers. */
    private static final DisplayCapabilities DEVICE = new DefaultDisplayCapabilities();

    private final MidpEventThread eventThread;
    private final DeviceEffects deviceEffects;
    final ObjectList requests = new ObjectList(4, 0);
    final Object requestsLock = new Object();
    final Object paintLock = new Object();
    private ObjectList deferred = new ObjectList(4, 0);
    private final PeerUpdateRunner runner;
    private final boolean flag;
    private String applicationName;

    protected NativeUIPeer(boolean flag) {
        this(flag, new MidpEventThread());
    }

    /** A peer whose display's events are handled by that event thread. */
    protected NativeUIPeer(boolean flag, MidpEventThread eventThread) {
        this.flag = flag;
        this.eventThread = eventThread;
        deviceEffects = new DeviceEffects(eventThread);
        runner = new PeerUpdateRunner(this);
    }

    public static void setFactory(PeerFactory peerFactory) {
        factory = peerFactory;
    }

    /** A new peer for a new display; IllegalStateException when no native screens exist. */
    public static NativeUIPeer create(String midletClassName, boolean flag) {
        if (factory == null) {
            throw new IllegalStateException();
        }
        return factory.create(midletClassName, flag);
    }

    /** The name of the display's MIDlet as the user knows it, or null for the platform's. */
    public final void setApplicationName(String name) {
        applicationName = name;
    }

    /** The window's title for a displayable's title: the MIDlet's name for none. */
    final String windowTitle(String title) {
        return title != null ? title : applicationName;
    }

    public final MidpEventThread getEventThread() {
        return eventThread;
    }

    public final DeviceEffects getDeviceEffects() {
        return deviceEffects;
    }

    public final boolean getFlag() {
        return flag;
    }

    public final PeerUpdateRunner getRunner() {
        return runner;
    }

    /** Binds the peer to its display; called once. */
    public abstract void setLookAndFeel(Display display);

    /** Screens without native items need nothing of the suite's objects ahead. */
    public void prepare(Displayable displayable) {
    }

    /** Releases the peer's hold on the native form-event queue. */
    public abstract void releaseEventQueue();

    /** Registers the peer as the displayable's listener, by the displayable's class. */
    public abstract void registerListeners(Displayable displayable);

    public abstract int getColor(Display display, int specifier);

    public abstract int getBorderStyle(Display display, boolean highlighted);

    public abstract int getBestImageWidth(Display display, int imageType);

    public abstract int getBestImageHeight(Display display, int imageType);

    public abstract int getWidth(Displayable displayable);

    public abstract int getHeight(Displayable displayable);

    /** Pushes that region of the off-screen picture to the window. */
    public abstract void refresh(int x, int y, int w, int h);

    /** Paints a canvas into the off-screen picture and shows it. */
    public abstract void paintDisplayable(Object canvas);

    public abstract void paintCustomItem(Object item, int contentWidth, int contentHeight);

    public abstract void paintCustomItemAgain(Object item, int x, int y, int w, int h,
            int contentWidth, int contentHeight);

    /** Copies the whole of a game canvas's buffer image to the screen. */
    public abstract void flushGraphics(Object canvas, Image buffer);

    /** Copies that region of a game canvas's buffer image to the screen. */
    public abstract void flushGraphicsRegion(Object canvas, Image buffer, int x, int y, int w,
            int h);

    /** Draws a game canvas's buffer image into the Graphics its paint was given. */
    public void paintGameCanvas(Object canvas, Image buffer, Graphics g) {
        g.drawImage(buffer, 0, 0, Graphics.TOP | Graphics.LEFT);
    }

    /** The lock held while a canvas paints or flushes: no flush interleaves with a paint. */
    public final Object getGraphicsLock() {
        return paintLock;
    }

    /** The game action of a key code: 0 for a key without one, -1 for a code no key has. */
    public int getCanvasGameAction(int keyCode) {
        return DeviceKeys.gameAction(keyCode);
    }

    public String getKeyName(int keyCode) {
        return DeviceKeys.keyName(keyCode);
    }

    public int getKeyCode(int gameAction) {
        return DeviceKeys.keyCodeForKey(gameAction);
    }

    /** What the form window answers for every item's minimum and preferred sizes. */
    public static final int ITEM_SIZE = 100;

    public int getMinimumWidth(Item item) {
        return ITEM_SIZE;
    }

    public int getMinimumHeight(Item item) {
        return ITEM_SIZE;
    }

    public int getPreferredWidth(Item item) {
        return ITEM_SIZE;
    }

    public int getPreferredHeight(Item item) {
        return ITEM_SIZE;
    }

    /** The default fonts of list elements, choice elements and string items. */
    public Font getListFont(List list) {
        return fontFromSpec(0);
    }

    public Font getChoiceGroupFont(ChoiceGroup group) {
        return fontFromSpec(0);
    }

    public Font getStringItemFont(StringItem item) {
        return fontFromSpec(0);
    }

    /** The font of a spec word: face bits 0x60, style bits 0x07, size bits 0x18. */
    public static Font fontFromSpec(int spec) {
        return Font.getFont(spec & 0x60, spec & 0x07, spec & 0x18);
    }

    /** A spacer is at most as wide as the screen. */
    public int limitSpacerWidth(Spacer spacer, int width, int height) {
        return Math.min(width, DisplayInfo.fullScreenWidth);
    }

    /** A spacer is at most as high as the screen. */
    public int limitSpacerHeight(Spacer spacer, int width, int height) {
        return Math.min(height, DisplayInfo.fullScreenHeight);
    }

    /** An alert's time-out unless it is set: forever. */
    public int getDefaultTimeout() {
        return Alert.FOREVER;
    }

    /** Plays the system sound of the alert type; answers true. */
    public boolean playSound(AlertType type) {
        return beep(alertTypeCode(type));
    }

    /** The code of an alert type: 1 info to 5 confirmation, 0 none, -1 any other. */
    public static int alertTypeCode(AlertType type) {
        if (type == null) {
            return 0;
        }
        AlertType[] types = {AlertType.INFO, AlertType.WARNING, AlertType.ERROR, AlertType.ALARM,
            AlertType.CONFIRMATION};
        for (int i = 0; i < types.length; i++) {
            if (type == types[i]) {
                return i + 1;
            }
        }
        return -1;
    }

    /**
     * Plays the system sound of an alert type code; others the simple beep. False when the
     * sound cannot play now (too many are playing).
     */
    protected abstract boolean beep(int alertTypeCode);

    /** The caret's position in a text box's native editor; 0 while it has none. */
    public int getTextBoxCaretPosition(Object box) {
        return 0;
    }

    /** The caret's position in a text field's native editor; 0 while it has none. */
    public int getTextFieldCaretPosition(Object field) {
        return 0;
    }

    /** The content size of a custom item's native control. */
    protected abstract int contentWidth(Object item);

    protected abstract int contentHeight(Object item);

    /**
     * Keeps r back while repaints are queued and runs it right after the next repaint;
     * answers false (keeping nothing) when no repaint is queued.
     */
    public boolean callSerially(Runnable r) {
        synchronized (requestsLock) {
            if (requests.isEmpty()) {
                return false;
            }
            deferred.addElement(r);
            return true;
        }
    }

    /** Queues one repaint of the canvas unless one is queued already. */
    public void repaintCanvas(Object canvas) {
        queue(canvas, new PeerUpdateRequest(canvas), true);
    }

    /** The custom item's preferred size changed: its native control takes the new one. */
    public abstract void invalidateCustomItem(Object item);

    /** Queues one repaint of the whole custom item unless one is queued already. */
    public void repaintCustomItem(Object item) {
        queue(item, new PeerUpdateRequest(item, contentWidth(item), contentHeight(item)), true);
    }

    /** Queues a repaint of a region of a custom item. */
    public void repaintCustomItemRegion(Object item, int x, int y, int w, int h) {
        queue(item, new PeerUpdateRequest(item, x, y, w, h, contentWidth(item),
                contentHeight(item)), false);
    }

    private void queue(Object target, PeerUpdateRequest request, boolean once) {
        synchronized (requestsLock) {
            if (once && runner.isQueued(target)) {
                return;
            }
            requests.addElement(request);
        }
        Display display = displayOf();
        if (display != null) {
            LcduiAccess.lcdui().displayRequestCallSerially(display, runner);
        }
    }

    /** The display this peer serves, once bound. */
    protected abstract Display displayOf();

    /** Performs the next queued canvas repaint at once on the calling thread. */
    public void serviceRepaints(Object canvas) {
        runner.runNow();
    }

    /**
     * After a repaint: runs the serial calls kept back meanwhile, in order, outside the
     * peer's locks.
     */
    void runDeferred() {
        ObjectList taken;
        synchronized (requestsLock) {
            if (deferred.isEmpty()) {
                return;
            }
            taken = deferred;
            deferred = new ObjectList(4, 0);
        }
        for (int i = 0; i < taken.size(); i++) {
            Runnable r = (Runnable) taken.elementAt(i);
            try {
                r.run();
            } catch (Throwable t) {
                AppErrorListeners.notifyCallbackError(t, r, this);
            }
        }
    }

    /**
     * The screen goes: its queued repaints are dropped, and the serial calls kept back
     * behind them join the display's serial calls. They run on the event thread, never here:
     * a switch holds the LCDUI lock (and the scheduler's).
     */
    void dropRepaints() {
        ObjectList taken;
        synchronized (requestsLock) {
            if (requests.isEmpty()) {
                return;
            }
            requests.removeAllElements();
            if (deferred.isEmpty()) {
                return;
            }
            taken = deferred;
            deferred = new ObjectList(4, 0);
        }
        Display display = displayOf();
        for (int i = 0; i < taken.size() && display != null; i++) {
            LcduiAccess.lcdui().displayRequestCallSerially(display, (Runnable) taken.elementAt(i));
        }
    }

    public void disableNativeEvents(Display display) {
        eventThread.lastKey = 0;
        eventThread.active = false;
        MIDPToolkit.getToolkit().getEventPump().setForwardQueue(null);
    }

    public void enableNativeEvents(Display display) {
        MIDPToolkit.getToolkit().getEventPump().setForwardQueue(eventThread.getQueue());
        eventThread.active = true;
        eventThread.wakeUp();
    }

    public int getFullWidth(Display display) {
        return DEVICE.getFullWidth(display);
    }

    public int getFullHeight(Display display) {
        return DEVICE.getFullHeight(display);
    }

    public boolean isColor(Display display) {
        return DEVICE.isColor(display);
    }

    public int numColors(Display display) {
        return DEVICE.numColors(display);
    }

    public int numAlphaLevels(Display display) {
        return DEVICE.numAlphaLevels(display);
    }

    public boolean hasPointerEvents(Display display) {
        return DEVICE.hasPointerEvents(display);
    }

    public boolean hasPointerMotionEvents(Display display) {
        return DEVICE.hasPointerMotionEvents(display);
    }

    public boolean hasRepeatEvents(Display display) {
        return DEVICE.hasRepeatEvents(display);
    }

    public boolean isDoubleBuffered(Display display) {
        return DEVICE.isDoubleBuffered(display);
    }

    public boolean hasItemPointerEvents(Object item) {
        return DEVICE.hasItemPointerEvents(item);
    }

    public boolean hasItemPointerMotionEvents(Object item) {
        return DEVICE.hasItemPointerMotionEvents(item);
    }

    public boolean hasItemRepeatEvents(Object item) {
        return DEVICE.hasItemRepeatEvents(item);
    }
}
