package com.vorx.media;

import javax.microedition.media.Player;
import javax.microedition.media.control.StopTimeControl;

/** Stops a player at a preset media time through its StopTimeTimer. */
final class StopTimeControlImpl implements StopTimeControl {
    private final CoreBasicPlayer player;

    StopTimeControlImpl(CoreBasicPlayer player) {
        this.player = player;
    }

    public void setStopTime(long stopTime) {
        synchronized (player) {
            StopTimeTimer timer = player.stopTimer;
            if (stopTime == RESET) {
                if (timer != null) {
                    timer.cancel();
                    player.stopTimer = null;
                }
                return;
            }
            if (timer != null && player.getState() == Player.STARTED) {
                throw new IllegalStateException();
            }
            if (timer == null) {
                timer = new StopTimeTimer(player);
                player.stopTimer = timer;
            }
            timer.set(stopTime);
        }
    }

    public long getStopTime() {
        StopTimeTimer timer = player.stopTimer;
        return timer == null ? RESET : timer.stopTime;
    }
}
