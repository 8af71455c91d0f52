package javax.microedition.lcdui;

import com.nokia.mid.ui.FullCanvas;
import com.vorx.ams.session.Scheduler;
import com.vorx.midp.DevSimMidpToolkit;
import com.vorx.midp.MIDPToolkit;
import harness.Check;
import harness.Test;
import midptest.RecordingPeer;

/**
 * Canvas against the recording peer, which paints into its 240 x 268 picture: repaint
 * requests and the clip they give the next paint, the paint sequence (also when paint
 * throws), key states, key suppression, argument checks, visibility and the full-screen
 * canvas. The display's event thread is not started: the test runs its event work itself.
 */
public class CanvasTest implements Test {
    private RecordingPeer peer;
    private Display display;
    private TestCanvas canvas;

    public void run() {
        midp.Console.capture();
        try {
            if (MIDPToolkit.getToolkit() == null) {
                new DevSimMidpToolkit();
            }
            RecordingPeer.install();
            display = Display.createInstance("C", false);
            peer = RecordingPeer.last;
            display.constructing = false;
            Display.switchDisplays(Display.foregroundDisplay, display);
            peer.take();
            canvas = new TestCanvas("c");
            canvas.setCanvasListener(peer);
            display.setCurrent(canvas);
            display.handleEvents();
            Check.equal("shown and painted whole",
                    "setCurrent c\nvisibilityChanged c true\nsetShown c\npaint c\n", peer.take());
            Check.equal("callbacks", "showNotify\npaint 0 0 240 268 painting colour 0\n",
                    canvas.take());
            repaints();
            paintSequence();
            keyStates();
            suppression();
            checks();
            visibility();
            noPaintAfterHide();
            fullCanvas();
            Scheduler.takeTrace();
        } finally {
            midp.Console.release();
        }
    }

    private static final int FULL = -1;

    /** Requests (x, y, w, h, or FULL alone) and the clip of the one paint they cause. */
    private static final Object[][] REPAINTS = {
        {"one region", new int[] {10, 20, 30, 40}, "10 20 30 40"},
        {"two regions: their bounding box", new int[] {10, 20, 5, 5, 40, 50, 10, 10},
            "10 20 40 40"},
        {"a region inside the first", new int[] {0, 0, 100, 100, 10, 10, 5, 5}, "0 0 100 100"},
        {"a region, then all", new int[] {5, 5, 5, 5, FULL}, "0 0 240 268"},
        {"all, then a region", new int[] {FULL, 5, 5, 5, 5}, "0 0 240 268"},
        {"a region over the edge is cut to the canvas", new int[] {230, 260, 50, 50},
            "230 260 10 8"},
        {"a region left and above the canvas", new int[] {-10, -10, 20, 20}, "0 0 10 10"},
        {"an empty region: an empty clip", new int[] {10, 10, 0, 5}, "0 0 0 0"},
    };

    private void repaints() {
        for (int i = 0; i < REPAINTS.length; i++) {
            String what = (String) REPAINTS[i][0];
            int[] ops = (int[]) REPAINTS[i][1];
            for (int k = 0; k < ops.length;) {
                if (ops[k] == FULL) {
                    canvas.repaint();
                    k++;
                } else {
                    canvas.repaint(ops[k], ops[k + 1], ops[k + 2], ops[k + 3]);
                    k += 4;
                }
            }
            display.handleEvents();
            Check.equal(what + ": one request", "paint c\n", peer.take());
            Check.equal(what, "paint " + REPAINTS[i][2] + " painting colour 0\n", canvas.take());
            Check.equal(what + ": nothing left", 0, canvas.repaintState);
        }
        canvas.repaint(1, 2, 3, 4);
        canvas.serviceRepaints();
        Check.equal("serviceRepaints paints now", "paint 1 2 3 4 painting colour 0\n",
                canvas.take());
        Check.equal("through the peer's request", "paint c\n", peer.take());
        canvas.serviceRepaints();
        display.handleEvents();
        Check.equal("nothing more", "", peer.take() + canvas.take());
    }

    /** The paint's Graphics comes back as it was, whether paint returns or throws. */
    private void paintSequence() {
        Graphics g = peer.screenGraphics();
        g.setColor(0x123456);
        canvas.fill = 0x00FF00;
        canvas.firePaint(g, 0, 0, 240, 268);
        Check.equal("paint starts in black", "paint 0 0 240 268 painting colour 0\n",
                canvas.take());
        int[] pixel = new int[1];
        peer.screen().getRGB(pixel, 0, 1, 239, 267, 1, 1);
        Check.equal("it drew", 0xFF00FC00, pixel[0]);
        canvas.fill = -1;
        canvas.throwInPaint = true;
        Scheduler.takeTrace();
        GraphicsContext saved = g.contextCache;
        for (int i = 0; i < 3; i++) {
            canvas.firePaint(g, 10, 10, 20, 20);
            canvas.take();
            Check.that(!canvas.isPainting(), "no longer painting after a throwing paint");
            Check.that(g.contextTop == null && g.contextCache == saved && saved.next == null,
                    "the saved state is popped and its record reused");
            Check.equal("translation restored", 0, g.getTranslateX());
            Check.equal("colour restored", 0x123456, g.getColor());
            Check.equal("stroke restored", Graphics.SOLID, g.getStrokeStyle());
            Check.equal("clip restored", "0 0 240 268", clip(g));
            g.setClip(0, 0, 1000, 1000);
            Check.equal("hard clip cleared", "0 0 240 268", clip(g));
        }
        Check.equal("each error reported", "callback error java.lang.RuntimeException: boom\n"
                + "callback error java.lang.RuntimeException: boom\n"
                + "callback error java.lang.RuntimeException: boom\n", Scheduler.takeTrace());
        canvas.throwInPaint = false;
    }

    private static String clip(Graphics g) {
        return g.getClipX() + " " + g.getClipY() + " " + g.getClipWidth() + " "
                + g.getClipHeight();
    }

    /**
     * Presses (p), releases (r) and repeats (R) of key codes, and takes (t) of the key
     * states with what each take answers: keys down now and keys pressed since the last take.
     * -1 is UP (bit 0x2), -2 DOWN (0x40), 53 ('5') FIRE (0x100), 48 ('0') has no game action
     * (bit 0x1), 1000 is no key (bit 0x1).
     */
    private static final String[][] KEYS = {
        {"held then released", "p-1 t r-1 t", "2 0"},
        {"a tap between two takes is latched once", "p-1 r-1 t t", "2 0"},
        {"two keys, one released", "p-1 p-2 r-1 t t r-2 t", "42 40 0"},
        {"fire and a key without action", "p53 p48 t r53 r48 t", "101 0"},
        {"no key: bit 0", "p1000 t r1000 t", "1 0"},
        {"repeats change nothing", "R-1 t", "0"},
    };

    private void keyStates() {
        for (int i = 0; i < KEYS.length; i++) {
            StringBuffer takes = new StringBuffer();
            String ops = KEYS[i][1] + " ";
            for (int at = 0; at < ops.length();) {
                int end = ops.indexOf(' ', at);
                char op = ops.charAt(at);
                if (op == 't') {
                    if (takes.length() > 0) {
                        takes.append(' ');
                    }
                    takes.append(Integer.toHexString(canvas.takeKeyStates()));
                } else {
                    int code = Integer.parseInt(ops.substring(at + 1, end));
                    if (op == 'p') {
                        canvas.fireKeyPressed(code);
                    } else if (op == 'r') {
                        canvas.fireKeyReleased(code);
                    } else {
                        canvas.fireKeyRepeated(code);
                    }
                }
                at = end + 1;
            }
            Check.equal(KEYS[i][0], KEYS[i][2], takes.toString());
        }
        canvas.take();
    }

    private void suppression() {
        canvas.setSuppressKeyEvents(true);
        canvas.fireKeyPressed(-1);
        canvas.fireKeyRepeated(-1);
        canvas.fireKeyReleased(-1);
        canvas.fireKeyPressed(48);
        canvas.fireKeyRepeated(48);
        canvas.fireKeyReleased(48);
        Check.equal("game keys suppressed, others delivered",
                "pressed 48\nrepeated 48\nreleased 48\n", canvas.take());
        Check.equal("suppressed keys still counted", 3, canvas.takeKeyStates());
        canvas.setSuppressKeyEvents(false);
        canvas.fireKeyPressed(-1);
        canvas.fireKeyReleased(-1);
        Check.equal("delivered again", "pressed -1\nreleased -1\n", canvas.take());
        canvas.takeKeyStates();
    }

    private void checks() {
        int[] refused = {0, 0x10000, 0x7FFFFFFF};
        for (int i = 0; i < refused.length; i++) {
            try {
                canvas.getGameAction(refused[i]);
                Check.fail("getGameAction " + refused[i]);
            } catch (IllegalArgumentException expected) {
            }
            try {
                canvas.getKeyName(refused[i]);
                Check.fail("getKeyName " + refused[i]);
            } catch (IllegalArgumentException expected) {
            }
        }
        Check.equal("a negative code is a key", Canvas.UP, canvas.getGameAction(-1));
        Check.equal("a digit", Canvas.FIRE, canvas.getGameAction(Canvas.KEY_NUM5));
        Check.equal("no action", 0, canvas.getGameAction(Canvas.KEY_NUM0));
        int[] noKey = {-9, -13, 27, 0xD800};
        for (int i = 0; i < noKey.length; i++) {
            try {
                canvas.getGameAction(noKey[i]);
                Check.fail("a code no key has: " + noKey[i]);
            } catch (IllegalArgumentException expected) {
            }
            Check.equal("no name: " + noKey[i], null, canvas.getKeyName(noKey[i]));
        }
        Check.equal("key name", "5", canvas.getKeyName(Canvas.KEY_NUM5));
        // A key the PC keyboard types comes as its character: named by it, a key without action.
        Check.equal("a letter's name", "e", canvas.getKeyName('e'));
        Check.equal("a letter has no action", 0, canvas.getGameAction('e'));
        Check.equal("a character beyond Latin-1", "\u0436", canvas.getKeyName(0x436));
        Check.equal("key code of UP", -1, canvas.getKeyCode(Canvas.UP));
        Check.equal("key code of GAME_A", Canvas.KEY_NUM1, canvas.getKeyCode(Canvas.GAME_A));
        int[] actions = {0, 13, -1};
        for (int i = 0; i < actions.length; i++) {
            try {
                canvas.getKeyCode(actions[i]);
                Check.fail("getKeyCode " + actions[i]);
            } catch (IllegalArgumentException expected) {
            }
        }
    }

    private void visibility() {
        canvas.setFullScreenMode(true);
        canvas.setFullScreenMode(true);
        canvas.setFullScreenMode(false);
        Check.equal("full-screen changes only", "setFullScreenMode c true\n"
                + "setFullScreenMode c false\n", peer.take());
        canvas.repaint(1, 1, 1, 1);
        peer.take();
        TestScreen other = new TestScreen("other");
        display.setCurrent(other);
        display.handleEvents();
        Check.equal("hidden", "setShownDone c\nsetCurrent other\nvisibilityChanged c false\n"
                + "paint c\n", peer.take());
        Check.equal("the pending repaint forgotten at hide", "hideNotify\n", canvas.take());
        canvas.repaint();
        Check.equal("no repaint while hidden", 0, canvas.repaintState);
        display.setCurrent(canvas);
        display.handleEvents();
        peer.take();
        Check.equal("shown again, painted whole",
                "showNotify\npaint 0 0 240 268 painting colour 0\n", canvas.take());
    }

    /**
     * No paint after hideNotify until the next show: a paint that comes late (a request taken
     * just before the screen left) paints nothing, and a paint under way (the paint lock
     * held) ends before the hide is told.
     */
    private void noPaintAfterHide() {
        final TestScreen other = new TestScreen("other");
        display.setCurrent(other);
        display.handleEvents();
        peer.take();
        Check.equal("hidden", "hideNotify\n", canvas.take());
        canvas.firePaint(peer.screenGraphics(), 0, 0, 240, 268);
        Check.equal("a late paint of a hidden canvas", "", canvas.take());
        display.setCurrent(canvas);
        display.handleEvents();
        peer.take();
        canvas.take();

        Thread hider = new Thread() {
            public void run() {
                display.setCurrent(other);
                display.handleEvents();
            }
        };
        synchronized (canvas.getGraphicsLock()) {
            hider.start();
            try {
                for (int i = 0; i < 600 && canvas.isShown(); i++) {
                    Thread.sleep(50);
                }
                // room for a wrong hide to be told while the paint is under way
                Thread.sleep(300);
            } catch (InterruptedException e) {
                Check.fail("interrupted");
            }
            Check.that(!canvas.isShown(), "the canvas left the screen");
            Check.equal("no hide told during a paint", "", canvas.take());
        }
        try {
            hider.join();
        } catch (InterruptedException e) {
            Check.fail("interrupted");
        }
        Check.equal("the hide once the paint ended", "hideNotify\n", canvas.take());
        peer.take();
        display.setCurrent(canvas);
        display.handleEvents();
        peer.take();
        canvas.take();
    }

    private void fullCanvas() {
        FullCanvas full = new FullCanvas() {
            protected void paint(Graphics g) {
            }
        };
        Check.that(((Canvas) full).isFullScreenMode(), "a full canvas starts in full-screen mode");
        try {
            full.addCommand(new Command("c", Command.OK, 1));
            Check.fail("a full canvas takes no command");
        } catch (IllegalStateException expected) {
        }
        try {
            full.setCommandListener(null);
            Check.fail("nor a listener");
        } catch (IllegalStateException expected) {
        }
    }
}
