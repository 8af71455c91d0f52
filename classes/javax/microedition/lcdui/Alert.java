package javax.microedition.lcdui;

import com.vorx.midp.events.EventTask;
import com.vorx.midp.events.TimerHandle;
import com.vorx.midp.lcdui.AlertPeer;
import com.vorx.midp.lcdui.DisplayablePeer;
import com.vorx.midp.lcdui.GaugePeer;

/**
 * A screen that shows a message, with an optional image and type, for a while or until the
 * user dismisses it; then the display goes on to the next screen. A new alert waits forever
 * and has the one command DISMISS_COMMAND, whose delivery leaves it. An alert with two or
 * more commands, or whose content needs scrolling, is modal for good: its time-out stays
 * FOREVER. The time-out timer runs on the showing display's event loop while the alert is
 * shown.
 */
public class Alert extends Screen {
    public static final int FOREVER = -2;
    public static final Command DISMISS_COMMAND = new Command("", Command.OK, 0);

    String text;
    private Image image;
    private Image displayImage;
    AlertType alertType;
    private int timeout;
    private boolean contentScrolls;
    private Display nextDisplay;
    private Displayable nextScreen;
    private TimerHandle timerHandle;
    private final CommandListener defaultListener;
    private DisplayablePeer alertListener;
    Gauge indicator;
    private GaugePeer gaugeListener;

    public Alert(String title) {
        this(title, null, null, null);
    }

    public Alert(String title, String alertText, Image alertImage, AlertType alertType) {
        super(title);
        text = alertText;
        image = alertImage;
        displayImage = immutableCopy(alertImage);
        this.alertType = alertType;
        timeout = getDefaultTimeout();
        commands.addElement(DISMISS_COMMAND);
        defaultListener = new Leave(this);
        commandListener = defaultListener;
    }

    private static Image immutableCopy(Image img) {
        return img == null ? null : Image.createImage(img);
    }

    public int getDefaultTimeout() {
        synchronized (Display.LCDUILock) {
            Display display = Display.currentDisplay();
            return display == null ? FOREVER : display.uiPeer.getDefaultTimeout();
        }
    }

    public int getTimeout() {
        return timeout;
    }

    public void setTimeout(int time) {
        if (time <= 0 && time != FOREVER) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUILock) {
            if (commands.size() < 2 && !contentScrolls) {
                setTimeoutImpl(time);
            }
        }
    }

    private void setTimeoutImpl(int time) {
        if (time == timeout) {
            return;
        }
        timeout = time;
        cancelAlertTimer();
        if (time != FOREVER) {
            startAlertTimer();
        }
        AlertPeer peer = alertPeer();
        if (peer != null) {
            peer.alertChanged(this, time);
        }
    }

    public AlertType getType() {
        return alertType;
    }

    public void setType(AlertType type) {
        synchronized (Display.LCDUILock) {
            alertType = type;
            AlertPeer peer = alertPeer();
            if (peer != null) {
                peer.setAlertType(this, type);
            }
        }
    }

    public String getString() {
        return text;
    }

    public void setString(String str) {
        synchronized (Display.LCDUILock) {
            text = str;
            AlertPeer peer = alertPeer();
            if (peer != null) {
                peer.setAlertString(this, str);
            }
        }
    }

    public Image getImage() {
        return image;
    }

    public void setImage(Image img) {
        synchronized (Display.LCDUILock) {
            setImageImpl(img);
        }
    }

    void setImageImpl(Image img) {
        Image copy = immutableCopy(img);
        image = img;
        if (copy == displayImage) {
            return;
        }
        displayImage = copy;
        AlertPeer peer = alertPeer();
        if (peer != null) {
            peer.setAlertImage(this);
        }
    }

    /** The immutable copy of the image that the screen shows, or null. */
    Image getDisplayImage() {
        return displayImage;
    }

    public void addCommand(Command cmd) {
        if (cmd == DISMISS_COMMAND) {
            return;
        }
        if (cmd == null) {
            throw new NullPointerException();
        }
        synchronized (Display.LCDUILock) {
            removeCommandImpl(DISMISS_COMMAND);
            super.addCommand(cmd);
            if (commands.size() >= 2) {
                setTimeoutImpl(FOREVER);
            }
        }
    }

    public void removeCommand(Command cmd) {
        if (cmd == DISMISS_COMMAND) {
            return;
        }
        synchronized (Display.LCDUILock) {
            removeCommandImpl(cmd);
            if (commands.size() == 0) {
                super.addCommand(DISMISS_COMMAND);
            }
        }
    }

    public void setCommandListener(CommandListener l) {
        synchronized (Display.LCDUILock) {
            setCommandListenerImpl(l == null ? defaultListener : l);
        }
    }

    /** The native side found that the content needs scrolling: the alert becomes modal. */
    void setContentScrolls() {
        synchronized (Display.LCDUILock) {
            if (!contentScrolls) {
                contentScrolls = true;
                setTimeoutImpl(FOREVER);
            }
        }
    }

    void setNextScreen(Display display, Displayable next) {
        nextDisplay = display;
        nextScreen = next;
    }

    Displayable getNextScreen() {
        return nextScreen;
    }

    void setShown(Display display, Item item) {
        if (display == null) {
            cancelAlertTimer();
        }
        super.setShown(display, item);
        if (display != null) {
            startAlertTimer();
        }
    }

    private void startAlertTimer() {
        Display display = shownOn;
        if (timeout == FOREVER || display == null) {
            return;
        }
        timerHandle = display.eventThread.scheduleTask(new TimeoutTask(this), timeout, false);
    }

    private void cancelAlertTimer() {
        TimerHandle handle = timerHandle;
        if (handle != null) {
            timerHandle = null;
            handle.cancel();
        }
    }

    /** A command the user picked: the timer stops, the command goes to the listener. */
    void fireCommandAction(Command c) {
        synchronized (Display.LCDUILock) {
            cancelAlertTimer();
        }
        super.fireCommandAction(c);
        dismissed(false);
    }

    /** The time-out: the first command goes to the listener as if it had been picked. */
    void timedOut() {
        Command first;
        synchronized (Display.LCDUILock) {
            timerHandle = null;
            if (commands.size() == 0) {
                return;
            }
            first = (Command) commands.elementAt(0);
        }
        super.fireCommandAction(first);
        dismissed(true);
    }

    private void dismissed(boolean timedOut) {
        synchronized (Display.LCDUILock) {
            AlertPeer peer = alertPeer();
            if (peer != null) {
                peer.alertTimerEvent(this, timedOut);
            }
        }
    }

    /** The default listener's way out: the display goes on to the next screen. */
    void leave() {
        Display display = nextDisplay;
        if (display != null) {
            display.forceCurrent(nextScreen);
        }
    }

    public Gauge getIndicator() {
        return indicator;
    }

    /**
     * The alert's progress indicator (null: none): a non-interactive gauge without label,
     * layout, owner, commands, command listener or locked size that is no other alert's
     * indicator.
     */
    public void setIndicator(Gauge indicator) {
        synchronized (Display.LCDUILock) {
            if (indicator == this.indicator) {
                return;
            }
            if (indicator != null) {
                checkIndicator(indicator);
            }
            Gauge old = this.indicator;
            AlertPeer peer = alertPeer();
            if (peer != null) {
                peer.setAlertIndicator(this, old, indicator);
            }
            if (old != null) {
                old.setAlert(null);
            }
            if (indicator != null) {
                indicator.setAlert(this);
            }
            this.indicator = indicator;
            if (peer != null) {
                peer.createAlertIndicator(this, old, indicator);
            }
        }
    }

    private static void checkIndicator(Gauge g) {
        if (g.isInteractive() || g.label != null || g.layout != Item.LAYOUT_DEFAULT
                || g.owner != null || g.getCommandCount() != 0
                || g.getItemCommandListener() != null || g.getPreferredWidthValue() != -1
                || g.getPreferredHeightValue() != -1 || g.isInsideAlert()) {
            throw new IllegalArgumentException();
        }
    }

    GaugePeer getGaugeListener() {
        return gaugeListener;
    }

    void setGaugeListener(GaugePeer listener) {
        gaugeListener = listener;
    }

    void setAlertListener(DisplayablePeer listener) {
        alertListener = listener;
    }

    DisplayablePeer getDisplayableListener() {
        return alertListener;
    }

    private AlertPeer alertPeer() {
        DisplayablePeer l = alertListener;
        return l instanceof AlertPeer ? (AlertPeer) l : null;
    }

    /** The listener every alert starts with: any command leaves the alert. */
    private static final class Leave implements CommandListener {
        private final Alert alert;

        Leave(Alert alert) {
            this.alert = alert;
        }

        public void commandAction(Command c, Displayable d) {
            alert.leave();
        }
    }

    /** The time-out timer's task, run on the display's event thread. */
    private static final class TimeoutTask implements EventTask {
        private final Alert alert;

        TimeoutTask(Alert alert) {
            this.alert = alert;
        }

        public void run() {
            alert.timedOut();
        }

        public void cancelled() {
        }
    }
}
