package javax.microedition.lcdui;

import com.vorx.midp.lcdui.ItemPeer;
import com.vorx.midp.lcdui.NativeUIPeer;
import com.vorx.midp.lcdui.SpacerPeer;

/**
 * Empty room of a minimum size, never larger than the screen shows. It takes no label and
 * no commands.
 */
public class Spacer extends Item {
    private int minWidth;
    private int minHeight;

    public Spacer(int minWidth, int minHeight) {
        if (minWidth < 0 || minHeight < 0) {
            throw new IllegalArgumentException();
        }
        this.minWidth = minWidth;
        this.minHeight = minHeight;
        setMinimumSizeImpl(minWidth, minHeight);
    }

    public void setMinimumSize(int minWidth, int minHeight) {
        if (minWidth < 0 || minHeight < 0) {
            throw new IllegalArgumentException();
        }
        synchronized (Display.LCDUILock) {
            setMinimumSizeImpl(minWidth, minHeight);
        }
    }

    void setMinimumSizeImpl(int width, int height) {
        NativeUIPeer display = displayPeer();
        int w = display == null ? width : display.limitSpacerWidth(this, width, height);
        int h = display == null ? height : display.limitSpacerHeight(this, width, height);
        if (w == minWidth && h == minHeight) {
            return;
        }
        minWidth = w;
        minHeight = h;
        SpacerPeer peer = getSpacerListener();
        if (peer != null) {
            peer.setSpacerMinimumSize(this, w, h);
        }
    }

    /** The minimum width after the screen's limit. */
    int getMinWidth() {
        return minWidth;
    }

    int getMinHeight() {
        return minHeight;
    }

    public void addCommand(Command cmd) {
        throw new IllegalStateException();
    }

    public void setDefaultCommand(Command cmd) {
        throw new IllegalStateException();
    }

    public void setLabel(String label) {
        throw new IllegalStateException();
    }

    SpacerPeer getSpacerListener() {
        return owner == null ? null : owner.getSpacerListener();
    }

    ItemPeer getItemListener() {
        return getSpacerListener();
    }
}
