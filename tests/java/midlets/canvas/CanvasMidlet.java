import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.midlet.MIDlet;

/**
 * A Canvas MIDlet that draws a fixed scene and a marker the arrow keys move by 8 pixels;
 * key 0 ends it, key 5 pauses it (it prints "pausing"). After each paint has reached the screen it prints "shown X Y", the marker's
 * place. Its two commands are on the soft keys: "Home" puts the marker back where it
 * started, "Exit" ends the MIDlet; each prints "command" and its label. Sent to the
 * background it prints "paused" and "hidden"; back in the foreground, "visible". With the
 * property "canvas.paint" (milliseconds) each paint takes that long more and asks for the
 * next one at once, so the display's event thread is nearly always in a paint. With the
 * property "canvas.lifetime" (milliseconds) it ends itself that long after it was first
 * shown, printing "canvas lived".
 */
public class CanvasMidlet extends MIDlet implements CommandListener {
    private final Scene scene = new Scene();
    private final Command home = new Command("Home", Command.SCREEN, 1);
    private final Command exit = new Command("Exit", Command.EXIT, 1);
    private Display display;

    protected void startApp() {
        display = Display.getDisplay(this);
        scene.addCommand(exit);
        scene.addCommand(home);
        scene.setCommandListener(this);
        display.setCurrent(scene);
    }

    public void commandAction(Command c, Displayable d) {
        System.out.println("command " + c.getLabel());
        if (c == exit) {
            notifyDestroyed();
        } else if (c == home) {
            scene.home();
        }
    }

    protected void pauseApp() {
        System.out.println("paused");
    }

    protected void destroyApp(boolean unconditional) {
    }

    private final class Scene extends Canvas implements Runnable {
        private final int slowPaint = Integer.parseInt(System.getProperty("canvas.paint") == null
                ? "0" : System.getProperty("canvas.paint"));
        private int markerX = 112;
        private int markerY = 200;

        protected void paint(Graphics g) {
            int w = getWidth();
            int h = getHeight();
            g.setColor(0x203060);
            g.fillRect(0, 0, w, h);
            g.setColor(0xE02020);
            g.fillRect(16, 40, 64, 48);
            g.setColor(0x20E020);
            g.drawRect(96, 40, 48, 48);
            g.setColor(0xF0D000);
            g.fillArc(160, 40, 64, 48, 30, 300);
            g.setColor(0xFFFFFF);
            g.drawLine(16, 104, w - 17, 152);
            g.setColor(0xC060F0);
            g.fillTriangle(32, 176, 80, 120, 96, 184);
            g.setColor(0x80FFFF);
            g.fillRoundRect(144, 120, 72, 48, 16, 16);
            g.setColor(0xFFFFFF);
            g.setFont(Font.getFont(Font.FACE_PROPORTIONAL, Font.STYLE_BOLD, Font.SIZE_MEDIUM));
            g.drawString("Canvas", w / 2, 8, Graphics.TOP | Graphics.HCENTER);
            g.setColor(0x00FFFF);
            g.fillRect(markerX, markerY, 16, 16);
            display.callSerially(this);
            if (slowPaint > 0) {
                try {
                    Thread.sleep(slowPaint);
                } catch (InterruptedException e) {
                    // painted at once
                }
                repaint();
            }
        }

        protected void showNotify() {
            System.out.println("visible");
        }

        protected void hideNotify() {
            System.out.println("hidden");
        }

        void home() {
            markerX = 112;
            markerY = 200;
            repaint();
        }

        private boolean lifeStarted;

        /** After the paint: the picture is on the screen. */
        public void run() {
            System.out.println("shown " + markerX + " " + markerY);
            String lifetime = System.getProperty("canvas.lifetime");
            if (lifetime != null && !lifeStarted) {
                lifeStarted = true;
                final long ms = Long.parseLong(lifetime);
                new Thread() {
                    public void run() {
                        try {
                            Thread.sleep(ms);
                        } catch (InterruptedException e) {
                            return;
                        }
                        System.out.println("canvas lived");
                        notifyDestroyed();
                    }
                }.start();
            }
        }

        protected void keyPressed(int keyCode) {
            if (keyCode == KEY_NUM0) {
                notifyDestroyed();
                return;
            }
            if (keyCode == KEY_NUM5) {
                System.out.println("pausing");
                notifyPaused();
                return;
            }
            switch (getGameAction(keyCode)) {
            case LEFT:
                markerX -= 8;
                break;
            case RIGHT:
                markerX += 8;
                break;
            case UP:
                markerY -= 8;
                break;
            case DOWN:
                markerY += 8;
                break;
            default:
                return;
            }
            repaint();
        }
    }
}
