import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.midlet.MIDlet;

/**
 * The MIDlet whose first frame is timed: a full-screen canvas made current in startApp.
 * Prints the wall clock (ms since 1970) when it is made, when startApp runs and when its
 * first paint has drawn: "<event> <ms>".
 */
public class FirstFrame extends MIDlet {
    private boolean painted;

    public FirstFrame() {
        System.out.println("made " + System.currentTimeMillis());
    }

    protected void startApp() {
        System.out.println("started " + System.currentTimeMillis());
        Display.getDisplay(this).setCurrent(new Canvas() {
            protected void paint(Graphics g) {
                g.setColor(0x204080);
                g.fillRect(0, 0, getWidth(), getHeight());
                g.setColor(0xFFFFFF);
                g.drawString("first frame", 10, 10, Graphics.TOP | Graphics.LEFT);
                if (!painted) {
                    painted = true;
                    System.out.println("painted " + System.currentTimeMillis());
                }
            }
        });
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
