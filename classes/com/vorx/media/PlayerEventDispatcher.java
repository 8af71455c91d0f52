package com.vorx.media;

import com.vorx.midp.MIDletMap;
import java.util.Vector;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

/**
 * Delivers the listener events of all players on one thread, in the order they were fired
 * and in the context of the MIDlet that made the player. The thread ends after one second
 * without events; the next event starts a new one.
 */
final class PlayerEventDispatcher implements Runnable {
    private static PlayerEventDispatcher instance;

    private final Vector queue = new Vector(20);
    private Thread thread;

    static synchronized PlayerEventDispatcher getInstance() {
        if (instance == null) {
            instance = new PlayerEventDispatcher();
        }
        return instance;
    }

    synchronized void post(Player player, PlayerListener listener, String name, Object data,
            MIDletMap owner) {
        queue.addElement(new PlayerEvent(player, listener, name, data, owner));
        if (thread != null) {
            notify();
        } else {
            thread = new Thread(this);
            thread.start();
        }
    }

    public void run() {
        while (true) {
            PlayerEvent event;
            synchronized (this) {
                if (queue.isEmpty()) {
                    try {
                        wait(1000);
                    } catch (InterruptedException e) {
                        // the queue decides
                    }
                    if (queue.isEmpty()) {
                        thread = null;
                        return;
                    }
                }
                event = (PlayerEvent) queue.elementAt(0);
                queue.removeElementAt(0);
            }
            MIDletMap previous = MIDletMap.getCurrent();
            MIDletMap.setCurrent(event.owner);
            try {
                if (event.player instanceof Player) {
                    event.listener.playerUpdate(event.player, event.name, event.data);
                }
            } catch (Throwable t) {
                // a listener's failure does not stop the others
            } finally {
                MIDletMap.setCurrent(previous);
            }
        }
    }
}
