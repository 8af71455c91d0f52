package midp;

import javax.microedition.midlet.MIDlet;
import javax.microedition.midlet.MIDletStateChangeException;

/**
 * A MIDlet whose life-cycle calls log themselves and behave as the test sets them: start
 * normally, refuse, throw, or hold startApp until released; destroyApp may throw.
 */
public class ScriptedMidlet extends MIDlet {
    public static final int START_OK = 0;
    public static final int START_REFUSES = 1;
    public static final int START_THROWS = 2;
    public static final int START_HOLDS = 3;

    public int startMode = START_OK;
    public boolean destroyThrows;
    public final StringBuffer log = new StringBuffer();
    private boolean holding;
    private boolean released;

    public void startApp() throws MIDletStateChangeException {
        log.append("start ");
        if (startMode == START_REFUSES) {
            throw new MIDletStateChangeException();
        }
        if (startMode == START_THROWS) {
            throw new RuntimeException("broken start");
        }
        if (startMode == START_HOLDS) {
            synchronized (this) {
                holding = true;
                while (!released) {
                    try {
                        wait();
                    } catch (InterruptedException e) {
                        return;
                    }
                }
            }
        }
    }

    public void pauseApp() {
        log.append("pause ");
    }

    public void destroyApp(boolean unconditional) {
        log.append("destroy(" + unconditional + ") ");
        if (destroyThrows) {
            throw new IllegalStateException("broken destroy");
        }
    }

    public synchronized boolean isHolding() {
        return holding;
    }

    public synchronized void release() {
        released = true;
        notifyAll();
    }
}
