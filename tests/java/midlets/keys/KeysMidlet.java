import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.midlet.MIDlet;

/**
 * A MIDlet for key floods: its canvas prints "pressed <code>" and "released <code>" for each
 * key event and "shown" once its first picture is drawn. Key 0 ends it. A pressed key
 * without a name prints "unnamed <code>", one its game action refuses "invalid <code>".
 */
public class KeysMidlet extends MIDlet {
    protected void startApp() {
        Display.getDisplay(this).setCurrent(new KeysCanvas(this, repaints()));
    }

    /** Whether the canvas asks for its next picture from paint, all the time. */
    boolean repaints() {
        return false;
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    static final class KeysCanvas extends Canvas {
        private final KeysMidlet midlet;
        private final boolean repaints;
        private boolean shown;
        private int frames;

        KeysCanvas(KeysMidlet midlet, boolean repaints) {
            this.midlet = midlet;
            this.repaints = repaints;
        }

        protected void paint(Graphics g) {
            g.setColor((frames++ & 1) == 0 ? 0x203040 : 0x304050);
            g.fillRect(0, 0, getWidth(), getHeight());
            if (!shown) {
                shown = true;
                System.out.println("shown");
            }
            if (repaints) {
                repaint();
            }
        }

        protected void keyPressed(int keyCode) {
            System.out.println("pressed " + keyCode);
            try {
                if (getKeyName(keyCode) == null) {
                    System.out.println("unnamed " + keyCode);
                }
                getGameAction(keyCode);
            } catch (IllegalArgumentException e) {
                System.out.println("invalid " + keyCode);
            }
        }

        protected void keyReleased(int keyCode) {
            System.out.println("released " + keyCode);
            if (keyCode == KEY_NUM0) {
                midlet.notifyDestroyed();
            }
        }
    }
}
