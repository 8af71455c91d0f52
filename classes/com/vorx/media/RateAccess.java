package com.vorx.media;

/** A handler whose playback rate can be set (the MIDI proxy). */
public interface RateAccess {
    int setRate(int rate);

    int getRate();

    int getMaxRate();

    int getMinRate();
}
