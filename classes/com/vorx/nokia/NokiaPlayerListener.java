package com.vorx.nokia;

import com.nokia.mid.sound.Sound;
import com.nokia.mid.sound.SoundListener;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

/** Turns a sound's player events into the sound states its SoundListener hears. */
public final class NokiaPlayerListener implements PlayerListener {
    private SoundListener listener;
    private Sound sound;
    private boolean forwarding = true;

    public void setSoundListener(Sound sound, SoundListener listener) {
        this.sound = sound;
        this.listener = listener;
        forwarding = true;
    }

    public boolean hasSoundListener() {
        return listener != null;
    }

    public void sendEventToListener(int state) {
        SoundListener l = listener;
        if (l != null) {
            l.soundStateChanged(sound, state);
        }
    }

    public void rejectSoundListener() {
        forwarding = false;
    }

    public void resetSoundListener() {
        forwarding = true;
    }

    public void playerUpdate(Player player, String event, Object data) {
        SoundListener l = listener;
        if (!forwarding || l == null) {
            return;
        }
        int state;
        if (STARTED.equals(event)) {
            state = Sound.SOUND_PLAYING;
        } else if (STOPPED.equals(event) || END_OF_MEDIA.equals(event)) {
            state = Sound.SOUND_STOPPED;
        } else if (CLOSED.equals(event)) {
            state = Sound.SOUND_UNINITIALIZED;
        } else {
            return;
        }
        l.soundStateChanged(sound, state);
    }
}
