package com.vorx.nokia;

import java.util.Vector;

/** Converts Smart Messaging ringing tones into MIDI files. */
public final class NokiaToneToMidi {
    static final int DEFAULT_VELOCITY = 64;
    private static final int DEFAULT_BEAT = 952;
    private static final int[] EIGHTHS = {32, 16, 8, 4, 2, 1, 0, 0};
    private static final int[] TEMPOS = {
        25, 28, 31, 35, 40, 45, 50, 56, 63, 70, 80, 90, 100, 112, 125, 140,
        160, 180, 200, 225, 250, 285, 320, 355, 400, 450, 500, 565, 635, 715, 800, 900,
    };

    // Commands and song types of the format.
    private static final int CANCEL = 0x05;
    private static final int SOUND = 0x1D;
    private static final int UNICODE = 0x22;
    private static final int PROGRAMMING = 0x25;
    private static final int BASIC_SONG = 1;
    private static final int TEMPORARY_SONG = 2;

    private int beat = DEFAULT_BEAT;
    private byte[] data;
    private int length;
    private int index;
    private int bit;
    private Vector notes;

    public NokiaToneToMidi() {
    }

    public byte[] convertToMidi(byte[] tone) {
        if (notes != null) {
            notes.removeAllElements();
        }
        data = tone;
        length = tone == null ? 0 : tone.length;
        index = 0;
        bit = 0;
        parse();
        if (notes == null || notes.isEmpty()) {
            throw new IllegalArgumentException(
                    "The Nokia Ringing Tone data is illegal, There is no note in it for playing");
        }
        MidiFileWriter writer = new MidiFileWriter();
        writer.setTrackCount(1);
        for (int i = 0; i < notes.size(); i++) {
            RingingToneNote n = (RingingToneNote) notes.elementAt(i);
            writer.addNote(0, n.note, DEFAULT_VELOCITY, n.millis);
        }
        return writer.toByteArray();
    }

    int peekBits(int n) {
        int value = 0;
        int i = index;
        int b = bit;
        for (int k = 0; k < n; k++) {
            if (i >= length) {
                return 0;
            }
            value = (value << 1) | ((data[i] >> (7 - b)) & 1);
            if (++b == 8) {
                b = 0;
                i++;
            }
        }
        // a field that ends exactly at the end of the last byte reads as 0
        if (i >= length) {
            return 0;
        }
        return value;
    }

    int readBits(int n) {
        int value = peekBits(n);
        int total = bit + n;
        index += total / 8;
        bit = total % 8;
        return value;
    }

    private void align() {
        if (bit != 0) {
            bit = 0;
            if (index + 1 < length) {
                index++;
            }
        }
    }

    private void parse() {
        while (true) {
            align();
            int count = readBits(8);
            if (count == 0) {
                return;
            }
            for (int c = 0; c < count; c++) {
                align();
                int command = readBits(7);
                if (command == CANCEL) {
                    readBits(7);
                } else if (command == SOUND) {
                    int song = readBits(3);
                    if (song == BASIC_SONG) {
                        int title = readBits(4);
                        for (int i = 0; i < title; i++) {
                            readBits(8);
                        }
                        songSequence();
                    } else if (song == TEMPORARY_SONG) {
                        songSequence();
                    } else {
                        return;
                    }
                } else if (command != UNICODE && command != PROGRAMMING) {
                    return;
                }
            }
        }
    }

    private void songSequence() {
        int patterns = readBits(8);
        for (int p = 0; p < patterns; p++) {
            beat = DEFAULT_BEAT;
            int volume = 7;
            int scale = 1;
            readBits(3);
            readBits(2);
            readBits(4);
            readBits(8);
            while (true) {
                int id = peekBits(3);
                if (id < 1 || id > 5) {
                    break;
                }
                readBits(3);
                switch (id) {
                    case 1: {
                        int value = readBits(4);
                        int code = readBits(3);
                        readBits(2);
                        int note = value >= 1 && value <= 12 ? 60 + 12 * scale + value - 1 : 0;
                        int millis = EIGHTHS[code] * beat / 8;
                        if (volume != 0) {
                            if (notes == null) {
                                notes = new Vector(10);
                            }
                            notes.addElement(new RingingToneNote(note, millis));
                        }
                        break;
                    }
                    case 2:
                        scale = readBits(2);
                        break;
                    case 3:
                        readBits(2);
                        break;
                    case 4:
                        beat = 60000 / TEMPOS[readBits(5)];
                        break;
                    default:
                        volume = readBits(4);
                        break;
                }
            }
        }
    }
}
