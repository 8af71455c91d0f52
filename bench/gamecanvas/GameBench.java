import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.GameCanvas;
import javax.microedition.lcdui.game.LayerManager;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.lcdui.game.TiledLayer;
import javax.microedition.midlet.MIDlet;

/**
 * The frame rate of a GameCanvas loop at 240 x 320: a tiled background of 15 x 20 tiles of
 * 16 x 16, 20 sprites of 16 x 16 that move and change frames, painted by a LayerManager and
 * flushed. Prints one line "name frames milliseconds" for the loop and for its parts: the
 * layers' paint alone, the flush alone, and the drawing natives the paint ends in (the same
 * tile and sprite blits made directly, with the arguments computed beforehand), so that the
 * class code's share is the paint less those natives. Then it ends.
 */
public class GameBench extends MIDlet implements Runnable {
    private static final int FRAMES = 1000;
    private static final int SPRITES = 20;
    private static final int COLUMNS = 15;
    private static final int ROWS = 20;

    private Loop loop;

    protected void startApp() {
        if (loop == null) {
            loop = new Loop();
            Display.getDisplay(this).setCurrent(loop);
            new Thread(this).start();
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void run() {
        try {
            while (!loop.isShown()) {
                Thread.sleep(10);
            }
            loop.measure();
        } catch (Throwable t) {
            t.printStackTrace();
        }
        notifyDestroyed();
    }

    private static final class Loop extends GameCanvas {
        private final Image tiles;
        private final Image frames;
        private final TiledLayer background;
        private final Sprite[] sprites = new Sprite[SPRITES];
        private final LayerManager layers = new LayerManager();
        private final Graphics g;

        Loop() {
            super(true);
            tiles = tiles();
            frames = frames();
            background = new TiledLayer(COLUMNS, ROWS, tiles, 16, 16);
            for (int row = 0; row < ROWS; row++) {
                for (int col = 0; col < COLUMNS; col++) {
                    background.setCell(col, row, (col * 3 + row * 5) % 4 + 1);
                }
            }
            for (int i = 0; i < SPRITES; i++) {
                sprites[i] = new Sprite(frames, 16, 16);
                sprites[i].setPosition((i * 37) % 224, (i * 53) % 304);
                layers.append(sprites[i]);
            }
            layers.append(background);
            g = getGraphics();
        }

        private static Image tiles() {
            Image image = Image.createImage(64, 16);
            Graphics t = image.getGraphics();
            int[] colours = {0x40A040, 0x207020, 0x3060D0, 0xD0C080};
            for (int i = 0; i < 4; i++) {
                t.setColor(colours[i]);
                t.fillRect(16 * i, 0, 16, 16);
                t.setColor(0);
                t.drawLine(16 * i + 3, 12, 16 * i + 12, 3);
            }
            return Image.createImage(image);
        }

        private static Image frames() {
            int[] argb = new int[32 * 16];
            for (int y = 0; y < 16; y++) {
                for (int x = 0; x < 32; x++) {
                    int dx = 2 * (x & 15) - 15;
                    int dy = 2 * y - 15;
                    if (dx * dx + dy * dy <= 225) {
                        argb[y * 32 + x] = x < 16 ? 0xFFE02020 : 0xFFFF9000;
                    }
                }
            }
            return Image.createRGBImage(argb, 32, 16, true);
        }

        private void step(int frame) {
            for (int i = 0; i < SPRITES; i++) {
                Sprite s = sprites[i];
                int x = s.getX() + 1 + (i & 3);
                int y = s.getY() + 1 + (i % 3);
                s.setPosition(x > 240 ? -16 : x, y > 320 ? -16 : y);
                if ((frame & 3) == 0) {
                    s.nextFrame();
                }
            }
        }

        void measure() {
            for (int i = 0; i < 20; i++) {
                step(i);
                layers.paint(g, 0, 0);
                flushGraphics();
            }
            long start = System.currentTimeMillis();
            for (int i = 0; i < FRAMES; i++) {
                step(i);
                layers.paint(g, 0, 0);
                flushGraphics();
            }
            report("loop", start);

            start = System.currentTimeMillis();
            for (int i = 0; i < FRAMES; i++) {
                step(i);
                layers.paint(g, 0, 0);
            }
            report("paint", start);

            start = System.currentTimeMillis();
            for (int i = 0; i < FRAMES; i++) {
                flushGraphics();
            }
            report("flush", start);

            // The blits of one frame with their arguments: every tile, then every sprite.
            int blits = COLUMNS * ROWS + SPRITES;
            int[] sx = new int[blits];
            int[] dx = new int[blits];
            int[] dy = new int[blits];
            Image[] from = new Image[blits];
            int n = 0;
            for (int row = 0; row < ROWS; row++) {
                for (int col = 0; col < COLUMNS; col++) {
                    from[n] = tiles;
                    sx[n] = 16 * (background.getCell(col, row) - 1);
                    dx[n] = 16 * col;
                    dy[n] = 16 * row;
                    n++;
                }
            }
            for (int i = 0; i < SPRITES; i++) {
                from[n] = frames;
                sx[n] = 16 * sprites[i].getFrame();
                dx[n] = sprites[i].getX();
                dy[n] = sprites[i].getY();
                n++;
            }
            start = System.currentTimeMillis();
            for (int i = 0; i < FRAMES; i++) {
                g.setClip(0, 0, 240, 320);
                for (int b = 0; b < blits; b++) {
                    g.drawRegion(from[b], sx[b], 0, 16, 16, Sprite.TRANS_NONE, dx[b], dy[b],
                            Graphics.TOP | Graphics.LEFT);
                }
            }
            report("blits", start);
        }

        private static void report(String name, long start) {
            System.out.println(name + " " + FRAMES + " " + (System.currentTimeMillis() - start));
        }
    }
}
