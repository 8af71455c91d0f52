package javax.microedition.media.control;

import javax.microedition.media.Control;

/** Raises or lowers the pitch of a player's audio, in milli-semitones. */
public interface PitchControl extends Control {
    int setPitch(int millisemitones);

    int getPitch();

    int getMaxPitch();

    int getMinPitch();
}
