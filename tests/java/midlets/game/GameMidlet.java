import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.GameCanvas;
import javax.microedition.lcdui.game.LayerManager;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.lcdui.game.TiledLayer;
import javax.microedition.midlet.MIDlet;

/**
 * A GameCanvas MIDlet: a tiled background from a PNG of its JAR, a player sprite and four
 * sprites with transforms, drawn by a LayerManager and flushed by a game loop that polls
 * the key states. Each arrow key pressed moves the player by 8 pixels and turns it to its
 * other frame; key 0 ends the MIDlet. After each flush while the canvas is shown it prints
 * "shown X Y", the player's place: setCurrent only asks for the switch, so the loop's first
 * flush may come before the canvas is shown, when it has no effect; the loop flushes again
 * once it is shown.
 */
public class GameMidlet extends MIDlet {
    private Game game;

    protected void startApp() {
        if (game == null) {
            game = new Game();
        }
        Display.getDisplay(this).setCurrent(game);
        game.start();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
        game.stop();
    }

    private final class Game extends GameCanvas implements Runnable {
        private final LayerManager layers = new LayerManager();
        private final Sprite player;
        private volatile boolean running;
        private volatile boolean changed = true;
        private Thread thread;

        Game() {
            super(true);
            Image tiles = tiles();
            TiledLayer background = new TiledLayer(15, 17, tiles, 16, 16);
            int water = background.createAnimatedTile(1);
            background.setAnimatedTile(water, 3);
            for (int row = 0; row < 17; row++) {
                for (int col = 0; col < 15; col++) {
                    int tile = (col * 3 + row * 5) % 4 + 1;
                    background.setCell(col, row, tile == 3 ? water : tile);
                }
            }
            Image frames = frames();
            player = new Sprite(frames, 16, 16);
            player.setPosition(112, 200);
            layers.append(player);
            int[] transforms = {Sprite.TRANS_NONE, Sprite.TRANS_ROT90, Sprite.TRANS_MIRROR,
                Sprite.TRANS_ROT270};
            for (int i = 0; i < transforms.length; i++) {
                Sprite s = new Sprite(frames, 16, 16);
                s.setFrame(1);
                s.setTransform(transforms[i]);
                s.setPosition(24 + 56 * i, 64 + 24 * i);
                layers.append(s);
            }
            layers.append(background);
        }

        /** Four 16 x 16 tiles in a row from the suite's JAR: grass, dark grass, water, sand. */
        private Image tiles() {
            try {
                return Image.createImage("/tiles.png");
            } catch (java.io.IOException e) {
                throw new RuntimeException(e.toString());
            }
        }

        /** Two 16 x 16 frames with transparent corners: a red ball, an orange arrow. */
        private Image frames() {
            int[] argb = new int[32 * 16];
            for (int y = 0; y < 16; y++) {
                for (int x = 0; x < 16; x++) {
                    int dx = 2 * x - 15;
                    int dy = 2 * y - 15;
                    if (dx * dx + dy * dy <= 225) {
                        argb[y * 32 + x] = dx * dx + dy * dy <= 49 ? 0xFFFFFF00 : 0xFFE02020;
                    }
                    if (x >= y / 2 && x < 16 - y / 2 && y < 12 || y >= 12 && x >= 6 && x < 10) {
                        argb[y * 32 + 16 + x] = 0xFFFF9000;
                    }
                }
            }
            return Image.createRGBImage(argb, 32, 16, true);
        }

        void start() {
            if (thread == null) {
                running = true;
                thread = new Thread(this);
                thread.start();
            }
        }

        void stop() {
            running = false;
        }

        public void run() {
            Graphics g = getGraphics();
            int previous = 0;
            while (running) {
                int states = getKeyStates();
                int pressed = states & ~previous;
                previous = states;
                int dx = 0;
                int dy = 0;
                if ((pressed & LEFT_PRESSED) != 0) {
                    dx -= 8;
                }
                if ((pressed & RIGHT_PRESSED) != 0) {
                    dx += 8;
                }
                if ((pressed & UP_PRESSED) != 0) {
                    dy -= 8;
                }
                if ((pressed & DOWN_PRESSED) != 0) {
                    dy += 8;
                }
                if (dx != 0 || dy != 0) {
                    player.move(dx, dy);
                    player.nextFrame();
                    changed = true;
                }
                if (changed) {
                    changed = false;
                    layers.paint(g, 0, 0);
                    boolean shown = isShown();
                    flushGraphics();
                    if (shown) {
                        System.out.println("shown " + player.getX() + " " + player.getY());
                    }
                }
                try {
                    Thread.sleep(20);
                } catch (InterruptedException e) {
                    return;
                }
            }
        }

        protected void showNotify() {
            changed = true;
        }

        protected void keyPressed(int keyCode) {
            if (keyCode == KEY_NUM0) {
                running = false;
                notifyDestroyed();
            }
        }
    }
}
