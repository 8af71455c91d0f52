package midptest;

import com.vorx.midp.lcdui.CanvasPeer;
import com.vorx.midp.lcdui.LcduiAccess;
import com.vorx.midp.lcdui.NativeUIPeer;
import com.vorx.midp.lcdui.PeerFactory;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.Ticker;

/**
 * A stand-in for the native screens that records every call it receives as one line of
 * its trace ("setCurrent T1", "setShown T1", ...), naming displayables and commands by
 * their titles and labels. The display size it answers is 240 x 268; canvases it paints go
 * into its off-screen picture of that size, screen.
 */
public class RecordingPeer extends NativeUIPeer implements CanvasPeer {
    /** Makes recording peers; the last one made is kept. */
    public static final class Factory implements PeerFactory {
        public NativeUIPeer create(String midletClassName, boolean flag) {
            last = new RecordingPeer(flag);
            last.record("create " + midletClassName);
            return last;
        }
    }

    public static RecordingPeer last;

    private final StringBuffer trace = new StringBuffer();
    private Display display;
    /** The off-screen picture canvases are painted into, and its Graphics; made on first use. */
    private Image screen;
    private Graphics screenGraphics;

    public RecordingPeer(boolean flag) {
        super(flag);
    }

    /** Installs the factory: every new display gets a recording peer. */
    public static void install() {
        NativeUIPeer.setFactory(new Factory());
    }

    public synchronized void record(String line) {
        trace.append(line).append('\n');
    }

    /** Answers the calls recorded since the last call and starts a new trace. */
    public synchronized String take() {
        String text = trace.toString();
        trace.setLength(0);
        return text;
    }

    static String name(Object o) {
        if (o == null) {
            return "null";
        }
        if (o instanceof Displayable) {
            return String.valueOf(((Displayable) o).getTitle());
        }
        if (o instanceof Command) {
            return ((Command) o).getLabel();
        }
        if (o instanceof Display) {
            return "display";
        }
        return String.valueOf(o);
    }

    protected Display displayOf() {
        return display;
    }

    public void setLookAndFeel(Display d) {
        display = d;
        record("setLookAndFeel");
    }

    public void releaseEventQueue() {
        record("releaseEventQueue");
    }

    public void registerListeners(Displayable d) {
        record("registerListeners " + name(d));
    }

    public int getColor(Display d, int specifier) {
        record("getColor " + specifier);
        return 0x102030 + specifier;
    }

    public int getBorderStyle(Display d, boolean highlighted) {
        return highlighted ? 0 : 1;
    }

    public int getBestImageWidth(Display d, int imageType) {
        return -1;
    }

    public int getBestImageHeight(Display d, int imageType) {
        return -1;
    }

    public int getWidth(Displayable d) {
        return 240;
    }

    public int getHeight(Displayable d) {
        return 268;
    }

    public void refresh(int x, int y, int w, int h) {
        record("refresh " + x + " " + y + " " + w + " " + h);
    }

    public void paintDisplayable(Object canvas) {
        record("paint " + name(canvas));
        if (canvas instanceof Canvas && ((Canvas) canvas).isShown()) {
            LcduiAccess.lcdui().canvasFirePaint((Canvas) canvas, screenGraphics(), 0, 0, 240, 268);
        }
    }

    public Image screen() {
        if (screen == null) {
            screen = Image.createImage(240, 268);
            screenGraphics = screen.getGraphics();
        }
        return screen;
    }

    public Graphics screenGraphics() {
        screen();
        return screenGraphics;
    }

    public void flushGraphics(Object canvas, Image buffer) {
        record("flush " + name(canvas));
    }

    public void flushGraphicsRegion(Object canvas, Image buffer, int x, int y, int w, int h) {
        record("flush " + name(canvas) + " " + x + " " + y + " " + w + " " + h);
    }

    public void setFullScreenMode(Canvas canvas, boolean mode) {
        record("setFullScreenMode " + name(canvas) + " " + mode);
    }

    public void visibilityChanged(Canvas canvas, boolean shown) {
        record("visibilityChanged " + name(canvas) + " " + shown);
    }

    public void paintCustomItem(Object item, int contentWidth, int contentHeight) {
        record("paintItem " + name(item) + " " + contentWidth + "x" + contentHeight);
    }

    public void paintCustomItemAgain(Object item, int x, int y, int w, int h, int contentWidth,
            int contentHeight) {
        record("paintItemRegion " + name(item) + " " + x + " " + y + " " + w + " " + h + " "
                + contentWidth + "x" + contentHeight);
    }

    protected int contentWidth(Object item) {
        return 40;
    }

    protected int contentHeight(Object item) {
        return 20;
    }

    public void afterEvents(Display d) {
        record("afterEvents");
    }

    public void setCurrent(Display d, Displayable displayable) {
        record("setCurrent " + name(displayable));
    }

    public void disableNativeEvents(Display d) {
        record("disableNativeEvents");
        super.disableNativeEvents(d);
    }

    public void enableNativeEvents(Display d) {
        record("enableNativeEvents");
        super.enableNativeEvents(d);
    }

    public void requestScreenRotation(Display d) {
        record("requestScreenRotation");
    }

    public void setShown(Display d, Displayable displayable, Object item) {
        record("setShown " + name(displayable) + (item == null ? "" : " " + item));
    }

    public void setShownDone(Display d, Displayable displayable) {
        record("setShownDone " + name(displayable));
    }

    public void setTitle(Displayable displayable, String title) {
        record("setTitle " + title);
    }

    public void setTicker(Displayable displayable, Ticker ticker, String text) {
        record("setTicker " + name(displayable) + " " + text);
    }

    public void updateCommands(Displayable displayable, Command command) {
        record("updateCommands " + name(displayable) + " " + name(command));
    }

    public void commandRemoved(Displayable displayable, Command command) {
        record("commandRemoved " + name(displayable) + " " + name(command));
    }

    public void notifyCommandsChanged(Displayable displayable) {
        record("notifyCommandsChanged " + name(displayable));
    }

    public void setCommandListener(Displayable displayable, CommandListener listener) {
        record("setCommandListener " + name(displayable));
    }

    public void invalidateCustomItem(Object item) {
        record("invalidateCustomItem");
    }

    protected boolean beep(int alertTypeCode) {
        record("beep " + alertTypeCode);
        return true;
    }

    /** Attaches this peer to an alert as the native side would when it is first shown. */
    public void attach(Alert alert) {
        LcduiAccess.lcdui().alertSetAlertListener(alert, this);
    }
}
