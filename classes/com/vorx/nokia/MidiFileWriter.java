package com.vorx.nokia;

/**
 * A small Standard MIDI File writer: notes, control and program changes on channel 0, at
 * 500 ticks per quarter note and the default tempo, so one tick is one millisecond.
 */
public final class MidiFileWriter {
    private static final byte[] HEADER = {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, (byte) 0xF4,
    };
    private static final byte[] TRACK = {'M', 'T', 'r', 'k', 0, 0, 0, 0};
    private static final byte[] TRAILER = {0, (byte) 0xFF, 0x2F, 0};
    private static final int[] FREQUENCIES = {
        8, 8, 9, 9, 10, 10, 11, 12, 12, 13, 14, 15, 16, 17, 18, 19,
        20, 21, 23, 24, 25, 27, 29, 30, 32, 34, 36, 38, 41, 43, 46, 49,
        51, 55, 58, 61, 65, 69, 73, 77, 82, 87, 92, 98, 103, 110, 116, 123,
        130, 138, 146, 155, 164, 174, 185, 196, 207, 220, 233, 246, 261, 277, 293, 311,
        329, 349, 370, 392, 415, 440, 466, 493, 523, 554, 587, 622, 659, 698, 740, 784,
        830, 880, 932, 987, 1046, 1108, 1174, 1244, 1318, 1396, 1480, 1568, 1661, 1760, 1864, 1975,
        2093, 2217, 2349, 2489, 2637, 2793, 2960, 3136, 3322, 3520, 3729, 3951, 4186, 4435, 4698, 4978,
        5274, 5587, 5920, 6272, 6645, 7040, 7458, 7902, 8372, 8870, 9397, 9956, 10548, 11175, 11840, 12544,
    };
    private static final int MAX_TICKS = 0x0FFFFFFF;

    private int trackCount;
    private byte[][] tracks;
    private int[] fills;
    private int[] pending;

    public void setTrackCount(int n) {
        if (n < 1) {
            return;
        }
        trackCount = n;
        tracks = new byte[n][];
        fills = new int[n];
        pending = new int[n];
        for (int i = 0; i < n; i++) {
            tracks[i] = new byte[32];
            System.arraycopy(TRACK, 0, tracks[i], 0, TRACK.length);
            fills[i] = TRACK.length;
        }
    }

    private boolean valid(int track) {
        return track >= 0 && track < trackCount;
    }

    private void room(int track, int needed) {
        while (fills[track] + needed >= tracks[track].length) {
            byte[] grown = new byte[tracks[track].length * 2];
            System.arraycopy(tracks[track], 0, grown, 0, fills[track]);
            tracks[track] = grown;
        }
    }

    private void put(int track, int b) {
        tracks[track][fills[track]++] = (byte) b;
    }

    void writeDelta(int track) {
        int delta = pending[track];
        pending[track] = 0;
        if (delta <= 0) {
            put(track, 0);
            return;
        }
        delta = Math.min(delta, MAX_TICKS);
        int shift = 21;
        while (shift > 0 && (delta >> shift) == 0) {
            shift -= 7;
        }
        for (; shift > 0; shift -= 7) {
            put(track, 0x80 | ((delta >> shift) & 0x7f));
        }
        put(track, delta & 0x7f);
    }

    public void addNote(int track, int note, int velocity, int millis) {
        if (!valid(track) || note > 127 || velocity < 0 || velocity > 127 || millis <= 0) {
            return;
        }
        int ticks = Math.min(millis, MAX_TICKS);
        if (note == -1) {
            pending[track] = (int) Math.min((long) pending[track] + ticks, MAX_TICKS);
            return;
        }
        if (note < 0) {
            return;
        }
        room(track, 14);
        writeDelta(track);
        put(track, 0x90);
        put(track, note);
        put(track, velocity);
        pending[track] = ticks;
        writeDelta(track);
        put(track, 0x80);
        put(track, note);
        put(track, velocity);
    }

    public void addControlChange(int track, int controller, int value) {
        if (!valid(track) || controller < 0 || controller > 127 || value < 0 || value > 127) {
            return;
        }
        room(track, 7);
        writeDelta(track);
        put(track, 0xB0);
        put(track, controller);
        put(track, value);
    }

    public void addProgramChange(int track, int program) {
        if (!valid(track) || program < 0 || program > 127) {
            return;
        }
        room(track, 6);
        writeDelta(track);
        put(track, 0xC0);
        put(track, program);
    }

    public byte[] toByteArray() {
        if (trackCount == 0) {
            return null;
        }
        int total = HEADER.length;
        for (int i = 0; i < trackCount; i++) {
            total += fills[i] + TRAILER.length;
        }
        byte[] out = new byte[total];
        System.arraycopy(HEADER, 0, out, 0, HEADER.length);
        if (trackCount > 1) {
            out[9] = 1;
            out[10] = (byte) (trackCount >> 8);
            out[11] = (byte) trackCount;
        }
        int at = HEADER.length;
        for (int i = 0; i < trackCount; i++) {
            byte[] t = tracks[i];
            int len = fills[i] - TRACK.length + TRAILER.length;
            t[4] = (byte) (len >> 24);
            t[5] = (byte) (len >> 16);
            t[6] = (byte) (len >> 8);
            t[7] = (byte) len;
            System.arraycopy(t, 0, out, at, fills[i]);
            at += fills[i];
            System.arraycopy(TRAILER, 0, out, at, TRAILER.length);
            at += TRAILER.length;
        }
        return out;
    }

    /** The MIDI note nearest to a frequency in Hz (a tie goes to the higher note). */
    public static int noteForFrequency(int frequency) {
        if (frequency <= FREQUENCIES[0]) {
            return 0;
        }
        if (frequency >= FREQUENCIES[127]) {
            return 127;
        }
        int low = 0;
        int high = 127;
        while (high - low > 1) {
            int mid = (low + high) >>> 1;
            if (FREQUENCIES[mid] == frequency) {
                return mid;
            }
            if (FREQUENCIES[mid] < frequency) {
                low = mid;
            } else {
                high = mid;
            }
        }
        if (FREQUENCIES[low] == frequency) {
            return low;
        }
        return frequency - FREQUENCIES[low] < FREQUENCIES[high] - frequency ? low : high;
    }
}
