import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.midlet.MIDlet;

/**
 * The demo suite that comes with the runtime: a Canvas that shows, page by page, what it
 * draws (shapes, text in the device's fonts, images made and drawn by code). "Next" and the
 * arrow keys turn the pages; "Exit" ends it.
 */
public class DemoMidlet extends MIDlet implements CommandListener {
    private final Command next = new Command("Next", Command.SCREEN, 1);
    private final Command exit = new Command("Exit", Command.EXIT, 2);
    private final Pages pages = new Pages();

    protected void startApp() {
        pages.addCommand(next);
        pages.addCommand(exit);
        pages.setCommandListener(this);
        Display.getDisplay(this).setCurrent(pages);
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void commandAction(Command command, Displayable displayable) {
        if (command == exit) {
            notifyDestroyed();
        } else {
            pages.turn(1);
        }
    }

    private static final class Pages extends Canvas {
        private static final String[] TITLES = {"Shapes", "Text", "Images"};
        private int page;
        private Image picture;

        void turn(int by) {
            page = (page + by + TITLES.length) % TITLES.length;
            repaint();
        }

        protected void keyPressed(int keyCode) {
            int action = getGameAction(keyCode);
            if (action == RIGHT || action == DOWN) {
                turn(1);
            } else if (action == LEFT || action == UP) {
                turn(-1);
            }
        }

        protected void paint(Graphics g) {
            int w = getWidth();
            int h = getHeight();
            g.setColor(0x102040);
            g.fillRect(0, 0, w, h);
            Font title = Font.getFont(Font.FACE_PROPORTIONAL, Font.STYLE_BOLD, Font.SIZE_LARGE);
            g.setFont(title);
            g.setColor(0xFFFFFF);
            g.drawString("Brevanic Java: " + TITLES[page], w / 2, 4,
                Graphics.TOP | Graphics.HCENTER);
            int top = title.getHeight() + 12;
            // The page number's line at the foot is kept clear of the page's own drawing.
            Font foot = Font.getDefaultFont();
            int bottom = h - 4 - foot.getHeight() - 4;
            if (page == 0) {
                shapes(g, w, top);
            } else if (page == 1) {
                text(g, top, bottom);
            } else {
                images(g, w, top);
            }
            g.setFont(foot);
            g.setColor(0x90A0C0);
            g.drawString((page + 1) + " / " + TITLES.length, w / 2, h - 4,
                Graphics.BOTTOM | Graphics.HCENTER);
        }

        private static void shapes(Graphics g, int w, int top) {
            g.setColor(0xE04040);
            g.fillRect(12, top, 60, 44);
            g.setColor(0x40E040);
            g.drawRect(84, top, 60, 44);
            g.setColor(0xF0C020);
            g.fillArc(156, top, 60, 44, 30, 300);
            g.setColor(0x40C0F0);
            g.fillRoundRect(12, top + 60, 96, 44, 18, 18);
            g.setColor(0xC060F0);
            g.fillTriangle(128, top + 104, 176, top + 56, 224, top + 104);
            g.setStrokeStyle(Graphics.DOTTED);
            g.setColor(0xFFFFFF);
            g.drawLine(12, top + 120, w - 12, top + 120);
            g.setStrokeStyle(Graphics.SOLID);
            for (int i = 0; i < 12; i++) {
                g.setColor(0x101010 * (i + 4));
                g.drawArc(20 + i * 4, top + 132 + i * 2, 200 - i * 8, 60 - i * 4, 0, 360);
            }
        }

        /**
         * Every face in every style, a line each between top and bottom: in the medium size
         * where the lines fit, else in the small one; a line that would cross bottom is left
         * out.
         */
        private static void text(Graphics g, int top, int bottom) {
            int[] faces = {Font.FACE_SYSTEM, Font.FACE_PROPORTIONAL, Font.FACE_MONOSPACE};
            int[] styles = {Font.STYLE_PLAIN, Font.STYLE_BOLD, Font.STYLE_ITALIC,
                Font.STYLE_UNDERLINED};
            int size = Font.SIZE_MEDIUM;
            if (top + linesHeight(faces, styles, size) > bottom) {
                size = Font.SIZE_SMALL;
            }
            int y = top;
            for (int f = 0; f < faces.length; f++) {
                for (int s = 0; s < styles.length; s++) {
                    Font font = Font.getFont(faces[f], styles[s], size);
                    if (y + font.getHeight() > bottom) {
                        return;
                    }
                    g.setFont(font);
                    g.setColor(0xF0F0F0 - 0x202000 * s);
                    g.drawString("Fonts and styles 0123", 12, y, Graphics.TOP | Graphics.LEFT);
                    y += font.getHeight();
                }
            }
        }

        private static int linesHeight(int[] faces, int[] styles, int size) {
            int height = 0;
            for (int f = 0; f < faces.length; f++) {
                for (int s = 0; s < styles.length; s++) {
                    height += Font.getFont(faces[f], styles[s], size).getHeight();
                }
            }
            return height;
        }

        private void images(Graphics g, int w, int top) {
            if (picture == null) {
                int size = 96;
                int[] pixels = new int[size * size];
                for (int y = 0; y < size; y++) {
                    for (int x = 0; x < size; x++) {
                        pixels[y * size + x] = (x * 255 / size) << 16 | (y * 255 / size) << 8
                            | (255 - x * 255 / size);
                    }
                }
                picture = Image.createRGBImage(pixels, size, size, false);
            }
            g.drawImage(picture, 12, top, Graphics.TOP | Graphics.LEFT);
            Image mutable = Image.createImage(96, 96);
            Graphics m = mutable.getGraphics();
            m.setColor(0x000000);
            m.fillRect(0, 0, 96, 96);
            m.setColor(0xFFD040);
            m.fillArc(8, 8, 80, 80, 0, 360);
            m.setColor(0x000000);
            m.fillArc(28, 30, 12, 12, 0, 360);
            m.fillArc(56, 30, 12, 12, 0, 360);
            m.drawArc(24, 36, 48, 36, 200, 140);
            g.drawImage(mutable, w - 12, top, Graphics.TOP | Graphics.RIGHT);
            g.drawRegion(picture, 0, 0, 48, 48, 5, 12, top + 112, Graphics.TOP | Graphics.LEFT);
        }
    }
}
