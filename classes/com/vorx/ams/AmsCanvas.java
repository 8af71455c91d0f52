package com.vorx.ams;

import com.vorx.midp.events.TimerHandle;
import com.vorx.midp.lcdui.LcduiAccess;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * A full-screen picture (or a fallback text) on a plain background that closes itself a
 * while after its first paint, or on a press when it is closable. Closing shows the next
 * screen, tells the listener and wakes whoever waits on the lock. A hidden key sequence
 * with an action may be set after construction; keys then never close the canvas.
 */
public class AmsCanvas extends Canvas implements Runnable {
    /** What the listener receives when the canvas closes. */
    public static final Command DONE = new Command("", Command.SCREEN, 1);

    private static final int SEQUENCE_DELAY = 1000;

    private Image picture;
    private final Display display;
    private final Displayable next;
    private final boolean closable;
    private final int delay;
    private final int background;
    private final int textColor;
    private final CommandListener listener;
    private final Object lock;
    private boolean finished;
    private boolean armed;
    private int width;
    private int height;
    /** The hidden key sequence and what runs when it has been typed. */
    public String keySequence;
    public Runnable keyAction;
    private int sequencePosition;
    private TimerHandle timer;

    public AmsCanvas(Image picture, int delay, Display display, Displayable next,
            boolean closable, int background, CommandListener listener, Object lock) {
        this.picture = picture;
        this.delay = delay;
        this.display = display;
        this.next = next;
        this.closable = closable;
        this.background = background;
        this.textColor = background == 0 ? 0xFFFFFF : 0x000000;
        this.listener = listener;
        this.lock = lock;
        setFullScreenMode(true);
        width = getWidth();
        height = getHeight();
    }

    protected void sizeChanged(int w, int h) {
        width = w;
        height = h;
    }

    protected void paint(Graphics g) {
        g.setColor(background);
        g.fillRect(0, 0, width, height);
        Image shown = picture;
        if (shown != null) {
            Image reduced = scaleToHeight(shown, height);
            g.drawImage(reduced, (width - reduced.getWidth()) / 2,
                    (height - reduced.getHeight()) / 2, Graphics.TOP | Graphics.LEFT);
        } else {
            g.setColor(textColor);
            g.drawString(Localizer.amsTextNoArgs(217), width / 2,
                    (height - g.getFont().getHeight()) / 2, Graphics.TOP | Graphics.HCENTER);
        }
        synchronized (this) {
            if (!armed) {
                armed = true;
                timer = LcduiAccess.lcdui().postRunnable(display, this, delay, false);
                notifyAll();
            }
        }
    }

    /**
     * Waits until the canvas has been painted once or has closed, at most the given
     * milliseconds; true when it was painted or closed by then.
     */
    public synchronized boolean awaitFirstPaint(long ms) throws InterruptedException {
        long end = System.currentTimeMillis() + ms;
        long left = ms;
        while (!armed && !finished && left > 0) {
            wait(left);
            left = end - System.currentTimeMillis();
        }
        return armed || finished;
    }

    /**
     * The picture reduced to at most the given height, aspect kept, by nearest neighbour:
     * a pass of clipped columns, then one of clipped rows. Never enlarged.
     */
    public static Image scaleToHeight(Image picture, int maxHeight) {
        int w = picture.getWidth();
        int h = picture.getHeight();
        if (h <= maxHeight || maxHeight <= 0) {
            return picture;
        }
        int newHeight = maxHeight;
        int newWidth = Math.max(1, w * maxHeight / h);
        Image columns = Image.createImage(newWidth, h);
        Graphics g = columns.getGraphics();
        for (int x = 0; x < newWidth; x++) {
            g.setClip(x, 0, 1, h);
            g.drawImage(picture, x - x * w / newWidth, 0, Graphics.TOP | Graphics.LEFT);
        }
        Image rows = Image.createImage(newWidth, newHeight);
        g = rows.getGraphics();
        for (int y = 0; y < newHeight; y++) {
            g.setClip(0, y, newWidth, 1);
            g.drawImage(columns, 0, y - y * h / newHeight, Graphics.TOP | Graphics.LEFT);
        }
        return rows;
    }

    protected void keyPressed(int keyCode) {
        if (keyAction == null) {
            if (closable) {
                finish();
            }
            return;
        }
        synchronized (this) {
            if (sequencePosition == 0 && timer != null) {
                timer.cancel();
                timer = LcduiAccess.lcdui().postRunnable(display, this, SEQUENCE_DELAY, false);
            }
        }
        if (sequencePosition < 0) {
            return;
        }
        String sequence = keySequence == null ? "" : keySequence;
        if (sequencePosition >= sequence.length()
                || keyCode != sequence.charAt(sequencePosition)) {
            sequencePosition = -1;
            return;
        }
        sequencePosition++;
        if (sequencePosition == sequence.length()) {
            keyAction.run();
        }
    }

    protected void pointerPressed(int x, int y) {
        if (closable) {
            finish();
        }
    }

    /** The timer ran out. */
    public void run() {
        finish();
    }

    /** Closes the canvas, once. */
    public void finish() {
        synchronized (this) {
            if (finished) {
                return;
            }
            finished = true;
            picture = null;
            notifyAll();
        }
        if (next != null) {
            display.setCurrent(next);
        }
        if (listener != null) {
            listener.commandAction(DONE, display.getCurrent());
        }
        if (lock != null) {
            synchronized (lock) {
                lock.notifyAll();
            }
        }
    }
}
