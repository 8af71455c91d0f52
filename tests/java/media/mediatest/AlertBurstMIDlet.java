package mediatest;

import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Display;
import javax.microedition.midlet.MIDlet;

/**
 * AlertType.playSound called as fast as a program can: every call returns at once with true
 * or false (false once the sounds already playing reach the bound), none throws, the calls
 * that come after the earlier sounds ended play again, and the program ends after
 * notifyDestroyed. Prints PASS or FAIL.
 */
public class AlertBurstMIDlet extends MIDlet implements Runnable {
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
            for (int round = 0; round < 2; round++) {
                int played = 0;
                long begin = System.currentTimeMillis();
                for (int i = 0; i < 100; i++) {
                    if (AlertType.WARNING.playSound(display)) {
                        played++;
                    }
                }
                long took = System.currentTimeMillis() - begin;
                System.out.println("round " + round + ": " + played + " of 100 played, " + took + " ms");
                Check.isTrue("round " + round + ": some played", played >= 1);
                Check.isTrue("round " + round + ": bounded", played < 100);
                Check.isTrue("round " + round + ": returned at once (" + took + " ms)", took < 5000);
                Thread.sleep(2000);
            }
        } catch (Throwable t) {
            Check.isTrue("no exception: " + t, false);
        }
        System.out.println(Check.failures == 0 ? "PASS" : "FAIL " + Check.failures + " checks");
        notifyDestroyed();
    }
}
