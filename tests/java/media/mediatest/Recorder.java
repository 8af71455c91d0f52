package mediatest;

import java.util.Vector;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

/** Records a player's events, in order, as "name" or "name=data". */
class Recorder implements PlayerListener {
    final Vector events = new Vector();
    private final boolean withData;

    Recorder(boolean withData) {
        this.withData = withData;
    }

    public synchronized void playerUpdate(Player player, String event, Object data) {
        events.addElement(withData && data instanceof Long ? event + "=" + data : event);
        notifyAll();
    }

    synchronized int count(String event) {
        int n = 0;
        for (int i = 0; i < events.size(); i++) {
            String e = (String) events.elementAt(i);
            if (e.equals(event) || e.startsWith(event + "=")) {
                n++;
            }
        }
        return n;
    }

    /** Waits until the event has come n times; false after the time-out. */
    synchronized boolean await(String event, int n, long timeoutMs) throws InterruptedException {
        long end = System.currentTimeMillis() + timeoutMs;
        while (count(event) < n) {
            long left = end - System.currentTimeMillis();
            if (left <= 0) {
                return false;
            }
            wait(left);
        }
        return true;
    }

    synchronized String list() {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < events.size(); i++) {
            if (i > 0) {
                b.append(' ');
            }
            b.append(events.elementAt(i));
        }
        return b.toString();
    }
}
