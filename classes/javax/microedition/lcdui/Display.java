package javax.microedition.lcdui;

import com.vorx.ams.session.AppErrorListeners;
import com.vorx.ams.session.Scheduler;
import com.vorx.midp.MIDletMap;
import com.vorx.midp.PlatformLocks;
import com.vorx.midp.events.MidpEventThread;
import com.vorx.midp.lcdui.DisplayCapabilities;
import com.vorx.midp.lcdui.DisplayPeer;
import com.vorx.midp.lcdui.NativeUIPeer;
import com.vorx.midp.lcdui.NetworkIndicatorHandler;
import javax.microedition.midlet.MIDlet;

/**
 * The screen manager of one MIDlet context. Screen changes are recorded at once and carried
 * out later by the display's event thread, together with the serial calls; every change of
 * state happens under the one LCDUI lock, and application code runs outside it.
 */
public class Display {
    public static final int LIST_ELEMENT = 1;
    public static final int CHOICE_GROUP_ELEMENT = 2;
    public static final int ALERT = 3;
    public static final int COLOR_BACKGROUND = 0;
    public static final int COLOR_FOREGROUND = 1;
    public static final int COLOR_HIGHLIGHTED_BACKGROUND = 2;
    public static final int COLOR_HIGHLIGHTED_FOREGROUND = 3;
    public static final int COLOR_BORDER = 4;
    public static final int COLOR_HIGHLIGHTED_BORDER = 5;

    /** The one lock of the user interface. */
    static final Object LCDUILock = new Object();
    static Display foregroundDisplay;
    static Display defaultDisplay;

    NativeUIPeer peer;
    boolean constructing;
    MidpEventThread eventThread;
    MIDletMap context;
    DisplayCapabilities capabilities;
    NativeUIPeer uiPeer;
    DisplayPeer displayPeer;
    Displayable current;
    Displayable pending;
    Item pendingItem;
    boolean switchPending;
    boolean obscured;
    /** The program's pause hid the screen before the window's deactivation came. */
    boolean hiddenForPause;
    /**
     * The screen the suite was last told is shown (its show notification delivered or being
     * delivered), and the one still owed its hide notification; both change under the lock.
     */
    Displayable notified;
    Displayable hideOwed;
    /** The item to focus when the current screen is next shown. */
    Item focusItem;
    /** A thread delivers the show and hide notifications; another leaves the work to it. */
    boolean delivering;
    Runnable[] serialQueue;
    int serialCount;
    Runnable[] runQueue;
    int runCount;
    final Object indicatorHook;
    final DisplayEventRunnable eventRunnable;
    final DisplayNotifications notificationRunnable;

    Display(NativeUIPeer peer) {
        constructing = false;
        serialQueue = new Runnable[32];
        runQueue = new Runnable[32];
        indicatorHook = new NetworkIndicatorHandler.Hook(this);
        eventRunnable = new DisplayEventRunnable(this);
        notificationRunnable = new DisplayNotifications(this);
        context = MIDletMap.getCurrent();
        setLookAndFeel(peer);
    }

    /** A new display over a new peer; it becomes the default display, still constructing. */
    static Display createInstance(String midletClassName, boolean flag) {
        synchronized (LCDUILock) {
            Display display = new Display(NativeUIPeer.create(midletClassName, flag));
            defaultDisplay = display;
            display.constructing = true;
            return display;
        }
    }

    void setLookAndFeel(NativeUIPeer newPeer) {
        if (newPeer == null) {
            throw new NullPointerException();
        }
        if (peer != null) {
            newPeer.releaseEventQueue();
            throw new IllegalStateException();
        }
        peer = newPeer;
        newPeer.setLookAndFeel(this);
        capabilities = newPeer;
        uiPeer = newPeer;
        displayPeer = newPeer;
        eventThread = newPeer.getEventThread();
    }

    /** The display of the MIDlet's context: the display made just before the MIDlet. */
    public static Display getDisplay(MIDlet m) {
        if (m == null) {
            throw new NullPointerException();
        }
        if (defaultDisplay == null) {
            throw new IllegalStateException();
        }
        synchronized (LCDUILock) {
            MIDletMap map = MIDletMap.getCurrent();
            if (map == null) {
                return defaultDisplay;
            }
            if (map.display == null) {
                map.display = defaultDisplay;
            }
            return map.display;
        }
    }

    /** The current context's display, or the default display. */
    static Display currentDisplay() {
        Display display = MIDletMap.getCurrentDisplay();
        return display != null ? display : defaultDisplay;
    }

    static NativeUIPeer currentUiPeer() {
        return currentDisplay().uiPeer;
    }

    public boolean isColor() {
        synchronized (LCDUILock) {
            return capabilities.isColor(this);
        }
    }

    public int numColors() {
        synchronized (LCDUILock) {
            return capabilities.numColors(this);
        }
    }

    public int numAlphaLevels() {
        synchronized (LCDUILock) {
            return capabilities.numAlphaLevels(this);
        }
    }

    public int getColor(int colorSpecifier) {
        if (colorSpecifier < COLOR_BACKGROUND || colorSpecifier > COLOR_HIGHLIGHTED_BORDER) {
            throw new IllegalArgumentException();
        }
        synchronized (LCDUILock) {
            return uiPeer.getColor(this, colorSpecifier);
        }
    }

    public int getBorderStyle(boolean highlighted) {
        synchronized (LCDUILock) {
            return uiPeer.getBorderStyle(this, highlighted);
        }
    }

    public int getBestImageWidth(int imageType) {
        checkImageType(imageType);
        synchronized (LCDUILock) {
            return uiPeer.getBestImageWidth(this, imageType);
        }
    }

    public int getBestImageHeight(int imageType) {
        checkImageType(imageType);
        synchronized (LCDUILock) {
            return uiPeer.getBestImageHeight(this, imageType);
        }
    }

    private static void checkImageType(int imageType) {
        if (imageType < LIST_ELEMENT || imageType > ALERT) {
            throw new IllegalArgumentException();
        }
    }

    public boolean flashBacklight(int duration) {
        if (duration < 0) {
            throw new IllegalArgumentException();
        }
        synchronized (LCDUILock) {
            if (this != foregroundDisplay || !uiPeer.getDeviceEffects().isBacklightSupported()) {
                return false;
            }
            return uiPeer.getDeviceEffects().flashBacklight(duration);
        }
    }

    public boolean vibrate(int duration) {
        if (duration < 0) {
            throw new IllegalArgumentException();
        }
        synchronized (LCDUILock) {
            if (this != foregroundDisplay || !uiPeer.getDeviceEffects().isVibratorSupported()) {
                return false;
            }
            return uiPeer.getDeviceEffects().vibrate(duration);
        }
    }

    public Displayable getCurrent() {
        return constructing ? pending : current;
    }

    public void setCurrent(Displayable nextDisplayable) {
        if (nextDisplayable == null) {
            requestMIDletBackground();
            return;
        }
        synchronized (LCDUILock) {
            Displayable target = switchPending ? pending : current;
            if (nextDisplayable != target) {
                if (nextDisplayable instanceof Alert) {
                    if (target instanceof Alert) {
                        target = ((Alert) target).getNextScreen();
                    }
                    ((Alert) nextDisplayable).setNextScreen(this, target);
                }
                requestSwitch(nextDisplayable, null);
            }
        }
        requestMIDletForeground();
    }

    public void setCurrent(Alert alert, Displayable nextDisplayable) {
        if (alert == null || nextDisplayable == null) {
            throw new NullPointerException();
        }
        if (nextDisplayable instanceof Alert) {
            throw new IllegalArgumentException();
        }
        synchronized (LCDUILock) {
            alert.setNextScreen(this, nextDisplayable);
            requestSwitch(alert, null);
        }
        requestMIDletForeground();
    }

    public void setCurrentItem(Item item) {
        synchronized (LCDUILock) {
            Screen screen = item.getParent();
            if (screen == null || screen instanceof Alert) {
                throw new IllegalStateException();
            }
            requestSwitch(screen, item);
        }
        requestMIDletForeground();
    }

    public void callSerially(Runnable r) {
        synchronized (LCDUILock) {
            if (!uiPeer.callSerially(r)) {
                requestCallSerially(r);
            }
        }
    }

    /** Records a switch to d even when d is current already or null. */
    void forceCurrent(Displayable d) {
        synchronized (LCDUILock) {
            requestSwitch(d, null);
        }
    }

    void requestMIDletBackground() {
        PlatformLocks.checkSchedulerEntry();
        Scheduler.requestForeground(this, false);
    }

    void requestMIDletForeground() {
        PlatformLocks.checkSchedulerEntry();
        Scheduler.requestForeground(this, true);
    }

    /** Queues r to run on the event thread after the pending switch. */
    void requestCallSerially(Runnable r) {
        synchronized (LCDUILock) {
            if (serialCount == serialQueue.length) {
                Runnable[] larger = new Runnable[serialCount * 2];
                System.arraycopy(serialQueue, 0, larger, 0, serialCount);
                serialQueue = larger;
            }
            serialQueue[serialCount++] = r;
            eventThread.setSerialCall(eventRunnable);
        }
    }

    /**
     * On the event thread: the pending screen switch (what its screen needs of the suite's
     * objects asked first, outside the lock), its notifications, then the queued serial
     * calls. The suite's code (show and hide notifications, serial calls) runs outside every
     * lock of the platform.
     */
    void handleEvents() {
        Displayable next;
        synchronized (LCDUILock) {
            next = switchPending ? pending : null;
        }
        if (next != null) {
            displayPeer.prepare(next);
        }
        synchronized (LCDUILock) {
            if (switchPending) {
                Displayable shown = pending;
                current = shown;
                focusItem = pendingItem;
                pending = null;
                pendingItem = null;
                switchPending = false;
                // A display another one has replaced in front (a system screen, another
                // MIDlet) while this switch was prepared draws nothing: the window is not
                // its own. The switch is kept as its current screen, which the display
                // shows when it comes back to the front.
                if (this == foregroundDisplay) {
                    takeShown();
                    displayPeer.setCurrent(this, current);
                    if (obscured) {
                        displayPeer.afterEvents(this);
                    }
                    obscured = false;
                }
            }
        }
        // The notifications first: the repaint the new screen's setShown asks for is then
        // among the serial calls this pass runs.
        deliver();
        synchronized (LCDUILock) {
            if (serialCount != 0) {
                Runnable[] taken = serialQueue;
                serialQueue = runQueue;
                runQueue = taken;
                runCount = serialCount;
                serialCount = 0;
            }
        }
        if (runCount != 0) {
            PlatformLocks.checkSuiteCall();
        }
        for (int i = 0; i != runCount; i++) {
            Runnable r = runQueue[i];
            runQueue[i] = null;
            try {
                r.run();
            } catch (Throwable t) {
                AppErrorListeners.notifyCallbackError(t, r, this);
            }
        }
        runCount = 0;
    }

    /**
     * A cover such as a system dialogue hides (true) or shows again (false) the screen. A
     * screen hidden already is not hidden again, nor one shown shown again: the program's
     * pause hides the screen before the window's own deactivation reaches the display. The
     * notifications follow on the event thread.
     */
    void setObscured(boolean flag) {
        synchronized (LCDUILock) {
            if (obscured == flag) {
                return;
            }
            obscured = flag;
            if (flag) {
                takeShown();
            }
            eventThread.setNotificationCall(notificationRunnable);
        }
    }

    /**
     * The program goes to the background: the screen in front is hidden now, before the
     * MIDlets are paused and class code is frozen. Its hide notification is delivered by the
     * display's event thread, or by the MIDlet's worker right before pauseApp when the
     * event thread is still busy in the MIDlet's own code; the window's deactivation the
     * display finds afterwards (maybe only after the return) is the one this hide stood for.
     */
    static void hideForeground() {
        synchronized (LCDUILock) {
            Display d = foregroundDisplay;
            if (d == null) {
                return;
            }
            if (!d.obscured) {
                d.hiddenForPause = true;
            }
            d.setObscured(true);
        }
    }

    /**
     * The form window was activated (true) or deactivated: the screen in front is shown or
     * hidden, unless the program's pause hid it already for this deactivation.
     */
    static void windowActivated(Display d, boolean active) {
        synchronized (LCDUILock) {
            boolean hidden = d.hiddenForPause;
            d.hiddenForPause = false;
            if (hidden && !active) {
                return;
            }
            d.setObscured(!active);
        }
    }

    /** true: starts the event thread; false: releases the peer. */
    void control(boolean flag) {
        if (flag) {
            eventThread.startThread();
        } else {
            if (peer != null) {
                peer.releaseEventQueue();
            }
            peer = null;
        }
    }

    void setMIDletTrusted(boolean flag) {
    }

    void refresh(int x, int y, int w, int h) {
        currentUiPeer().refresh(x, y, w, h);
    }

    void requestScreenRotation() {
        synchronized (LCDUILock) {
            displayPeer.requestScreenRotation(this);
        }
    }

    private void requestSwitch(Displayable d, Item item) {
        pending = d;
        pendingItem = item;
        switchPending = true;
        eventThread.setSerialCall(eventRunnable);
    }

    /**
     * The scheduler changes the foreground MIDlet: from goes back, to comes forward. Only the
     * displays' state changes here, under the LCDUI lock (the scheduler's lock may be held):
     * each display's event thread tells its screen that it was hidden or shown.
     */
    static void switchDisplays(Display from, Display to) {
        synchronized (LCDUILock) {
            if (from != null) {
                moveToBackground(from);
            }
            if (to != null) {
                moveToForeground(to);
            }
        }
    }

    private static void moveToBackground(Display d) {
        d.takeShown();
        NetworkIndicatorHandler.setTarget(null);
        d.displayPeer.disableNativeEvents(d);
        foregroundDisplay = null;
        d.obscured = true;
        d.eventThread.setNotificationCall(d.notificationRunnable);
    }

    private static void moveToForeground(Display d) {
        foregroundDisplay = d;
        defaultDisplay = d;
        d.obscured = false;
        d.displayPeer.enableNativeEvents(d);
        NetworkIndicatorHandler.setTarget(d.indicatorHook);
        d.eventThread.setNotificationCall(d.notificationRunnable);
    }

    /**
     * Under the lock: the screen told it is shown is no longer (a switch, a cover, the
     * background): it leaves the peer now and owes its hide notification.
     */
    private void takeShown() {
        Displayable d = notified;
        if (d == null) {
            return;
        }
        notified = null;
        hideOwed = d;
        if (d.shownOn == this) {
            d.setShown(null, null);
        }
    }

    /**
     * Tells the screens what became of them: the hide owed first, then the show of the
     * current screen when the display is in front and not covered, followed by its
     * setShown. Runs the suite's notifications outside every lock, in the calling thread's
     * context (the event thread's, or the MIDlet's worker's before pauseApp); while another
     * thread delivers, it returns at once and that thread goes on until nothing is owed.
     * Static: the display's virtual operations are the declared ones.
     */
    static void deliverNotifications(Display d) {
        d.deliver();
    }

    private void deliver() {
        synchronized (LCDUILock) {
            if (delivering) {
                return;
            }
            delivering = true;
        }
        try {
            for (;;) {
                Displayable hide = null;
                Displayable show;
                synchronized (LCDUILock) {
                    show = this == foregroundDisplay && !obscured ? current : null;
                    if (hideOwed != null) {
                        hide = hideOwed;
                        hideOwed = null;
                    } else if (notified != show) {
                        if (notified != null) {
                            takeShown();
                            continue;
                        }
                        notified = show;
                    } else {
                        delivering = false;
                        return;
                    }
                }
                PlatformLocks.checkSuiteCall();
                if (hide != null) {
                    hide.hide();
                    continue;
                }
                show.show();
                synchronized (LCDUILock) {
                    if (notified == show && show.shownOn != this) {
                        Item item = focusItem;
                        focusItem = null;
                        show.setShown(this, item);
                    }
                }
            }
        } finally {
            synchronized (LCDUILock) {
                delivering = false;
            }
        }
    }
}
