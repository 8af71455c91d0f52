package javax.microedition.lcdui;

import com.vorx.midp.lcdui.DisplayablePeer;

/**
 * A line of text that runs across the top of a screen. A new text reaches the screen at once
 * when that screen is the current one; other screens with this ticker show it when they come.
 */
public class Ticker {
    String text;

    public Ticker(String str) {
        setString(str);
    }

    public void setString(String str) {
        if (str == null) {
            throw new NullPointerException();
        }
        synchronized (Display.LCDUILock) {
            text = str;
            Display display = Display.currentDisplay();
            Displayable shown = display == null ? null : display.current;
            if (shown != null && shown.ticker == this) {
                DisplayablePeer peer = shown.getDisplayableListener();
                if (peer != null) {
                    peer.setTicker(shown, this, str);
                }
            }
        }
    }

    public String getString() {
        return text;
    }
}
