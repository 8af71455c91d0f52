package mediatest;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Display;
import javax.microedition.midlet.MIDlet;

/**
 * The alert sounds: AlertType.playSound of each type, then an information alert shown;
 * neither waits for its sound (each lasts 310 ms or more). Prints PASS or FAIL and ends.
 */
public class AlertMIDlet extends MIDlet implements Runnable {
    private boolean started;

    protected void startApp() {
        if (!started) {
            started = true;
            new Thread(this).start();
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void run() {
        try {
            Display display = Display.getDisplay(this);
            AlertType[] types = {AlertType.INFO, AlertType.WARNING, AlertType.ERROR, AlertType.ALARM,
                AlertType.CONFIRMATION};
            for (int i = 0; i < types.length; i++) {
                long begin = System.currentTimeMillis();
                Check.isTrue("playSound " + i, types[i].playSound(display));
                long waited = System.currentTimeMillis() - begin;
                Check.isTrue("playSound " + i + " returned after " + waited + " ms", waited < 300);
                Thread.sleep(1000);
            }
            Alert alert = new Alert("Note", "An alert with a type", null, AlertType.INFO);
            long begin = System.currentTimeMillis();
            display.setCurrent(alert);
            long waited = System.currentTimeMillis() - begin;
            Check.isTrue("shown alert returned after " + waited + " ms", waited < 300);
            Thread.sleep(1000);
        } catch (Throwable t) {
            Check.isTrue("no exception: " + t, false);
        }
        System.out.println(Check.failures == 0 ? "PASS" : "FAIL " + Check.failures + " checks");
        notifyDestroyed();
    }
}
