package javax.microedition.lcdui;

import com.vorx.midp.lcdui.DisplayablePeer;

/**
 * A plain screen for tests of displays: its peer is set by the test, and it records the
 * sizes delivered to sizeChanged.
 */
public class TestScreen extends Screen {
    private DisplayablePeer peer;
    public final StringBuffer sizes = new StringBuffer();

    public TestScreen(String title) {
        super(title);
    }

    public void setPeer(DisplayablePeer p) {
        peer = p;
    }

    DisplayablePeer getDisplayableListener() {
        return peer;
    }

    protected void sizeChanged(int w, int h) {
        sizes.append(w).append('x').append(h).append(' ');
    }
}
