package com.vorx.media;

import javax.microedition.media.PlayerListener;
import javax.microedition.media.control.VolumeControl;

/** A player's volume, 0 to 100, and its mute switch. */
final class VolumeControlImpl implements VolumeControl {
    private final CoreBasicPlayer player;
    private final MediaHandler handler;

    VolumeControlImpl(CoreBasicPlayer player) {
        this.player = player;
        handler = player.handler;
    }

    public int getLevel() {
        if (!player.muted) {
            try {
                player.volumeLevel = handler.getVolume();
            } catch (PlayerException e) {
                // the last known level stands
            }
        }
        return player.volumeLevel;
    }

    public boolean isMuted() {
        return player.muted;
    }

    public int setLevel(int level) {
        level = Math.max(0, Math.min(100, level));
        synchronized (player) {
            int applied = level;
            try {
                if (level != player.volumeLevel) {
                    applied = handler.setVolume(level);
                }
                if (player.muted) {
                    handler.setVolume(0);
                }
            } catch (PlayerException e) {
                applied = player.volumeLevel;
            }
            if (applied != player.volumeLevel) {
                player.volumeLevel = applied;
                player.fireEvent(PlayerListener.VOLUME_CHANGED, this);
            }
            return player.volumeLevel;
        }
    }

    public void setMute(boolean mute) {
        synchronized (player) {
            if (mute == player.muted) {
                return;
            }
            try {
                handler.setVolume(mute ? 0 : player.volumeLevel);
            } catch (PlayerException e) {
                // the switch is remembered all the same
            }
            player.fireEvent(PlayerListener.VOLUME_CHANGED, this);
            player.muted = mute;
        }
    }
}
