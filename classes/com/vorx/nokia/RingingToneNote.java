package com.vorx.nokia;

/** A note of a ringing tone: its MIDI note number and duration in milliseconds. */
final class RingingToneNote {
    final byte note;
    final int millis;

    RingingToneNote(int note, int millis) {
        this.note = (byte) note;
        this.millis = millis;
    }
}
