package com.vorx.media;

import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

/** The thread that stops a player at its stop time. */
final class StopTimeTimer implements Runnable, PlayerListener {
    private final CoreBasicPlayer player;
    private Thread thread;
    long stopTime;
    private boolean armed;

    StopTimeTimer(CoreBasicPlayer player) {
        this.player = player;
        player.addPlayerListener(this);
    }

    synchronized void set(long time) {
        armed = true;
        stopTime = time;
        if (active()) {
            wake();
        } else if (passed()) {
            player.stopTimeReached();
        }
    }

    // Called with the timer's lock held.
    private void wake() {
        if (thread == null) {
            thread = new Thread(this);
            thread.start();
        }
        notifyAll();
    }

    private boolean active() {
        if (!armed || player.getState() != Player.STARTED) {
            return false;
        }
        long duration = player.getDuration();
        return duration == -1 || stopTime < duration;
    }

    private boolean passed() {
        long m = player.getMediaTime();
        System.out.println("hasExpired? m=" + m);
        return stopTime - m < 1000;
    }

    synchronized void disarm() {
        armed = false;
        notifyAll();
    }

    void cancel() {
        disarm();
        player.removePlayerListenerQuietly(this);
    }

    public void playerUpdate(Player p, String event, Object data) {
        if (STARTED.equals(event)) {
            synchronized (this) {
                if (active()) {
                    wake();
                }
            }
        } else if (STOPPED.equals(event) || END_OF_MEDIA.equals(event) || CLOSED.equals(event)) {
            disarm();
        }
    }

    public void run() {
        boolean reached = false;
        synchronized (this) {
            while (armed) {
                long m = player.getMediaTime();
                System.out.println("run: m=" + m);
                if (stopTime - m >= 1000) {
                    long w = (stopTime - m) / 1000;
                    System.out.println("run: wait=" + w);
                    long before = System.currentTimeMillis();
                    try {
                        wait(w);
                    } catch (InterruptedException e) {
                        // look again
                    }
                    long late = System.currentTimeMillis() - before - w;
                    if (late >= 1000) {
                        System.out.println("WARNING: Thread was awaked too late: " + late);
                    }
                }
                if (armed && player.getState() == Player.STARTED && active() && passed()) {
                    reached = true;
                    break;
                }
                if (!active()) {
                    break;
                }
            }
            thread = null;
        }
        if (reached) {
            player.stopTimeReached();
        }
    }
}
