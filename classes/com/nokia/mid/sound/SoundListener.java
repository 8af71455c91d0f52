package com.nokia.mid.sound;

/** Hears the state changes of the sounds it is set on. */
public interface SoundListener {
    void soundStateChanged(Sound sound, int event);
}
