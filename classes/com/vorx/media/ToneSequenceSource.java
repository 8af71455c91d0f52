package com.vorx.media;

import java.io.IOException;

/**
 * A checked tone sequence as notes, and their PCM: a triangle wave of each note's period at
 * 11 samples per millisecond (16-bit mono, declared as 11025 Hz), with a rising start and a
 * fading end, in integer arithmetic.
 */
public final class ToneSequenceSource extends ToneSequenceParser {
    /** Per MIDI note, the period at 11025 Hz in 1/2048 samples. */
    static final int[] PERIODS = {
        2761711, 2606708, 2460405, 2322313, 2191972, 2068946, 1952825, 1843221,
        1739769, 1642123, 1549958, 1462965, 1380855, 1303354, 1230202, 1161156,
        1095986, 1034473, 976412, 921610, 869884, 821061, 774979, 731482,
        690427, 651677, 615101, 580578, 547993, 517236, 488206, 460805,
        434942, 410530, 387489, 365741, 345213, 325838, 307550, 290289,
        273996, 258618, 244103, 230402, 217471, 205265, 193744, 182870,
        172606, 162919, 153775, 145144, 136998, 129309, 122051, 115201,
        108735, 102632, 96872, 91435, 86303, 81459, 76887, 72572,
        68499, 64654, 61025, 57600, 54367, 51316, 48436, 45717,
        43151, 40729, 38443, 36286, 34249, 32327, 30512, 28800,
        27183, 25658, 24218, 22858, 21575, 20364, 19221, 18143,
        17124, 16163, 15256, 14400, 13591, 12829, 12109, 11429,
        10787, 10182, 9610, 9071, 8562, 8081, 7628, 7200,
        6795, 6414, 6054, 5714, 5393, 5091, 4805, 4535,
        4281, 4040, 3814, 3600, 3397, 3207, 3027, 2857,
        2696, 2545, 2402, 2267, 2140, 2020, 1907, 1800,
    };

    // The note being walked to and the one being rendered.
    private int multiplier = 1;
    private int note;
    private int noteMillis;
    private int noteVolume;
    private boolean haveNote;
    // Rendering state of the current note.
    private int samples;
    private int done;
    private long peak;
    private int attack;
    private int release;
    private int releaseStart;
    private int envelope;
    private long slope;
    private long phase;
    private boolean up;

    public ToneSequenceSource() {
    }

    /** Back to the first event, volume 80. */
    public void rewind() {
        if (!isChecked()) {
            check();
        }
        offset = firstEvent;
        returns.removeAllElements();
        volume = 80;
        multiplier = 1;
        haveNote = false;
    }

    /** Walks to the next note or silence; false at the end. */
    private boolean nextNote() {
        byte[] s = sequence;
        while (offset + 1 < s.length) {
            int command = s[offset];
            int value = s[offset + 1];
            offset += 2;
            switch (command) {
                case REPEAT:
                    multiplier = value;
                    break;
                case SET_VOLUME:
                    volume = value;
                    break;
                case PLAY_BLOCK:
                    returns.push(new Integer(offset));
                    offset = ((Block) blocks.get(new Integer(value))).start;
                    break;
                case BLOCK_END:
                    if (!returns.isEmpty()) {
                        offset = ((Integer) returns.pop()).intValue();
                    }
                    break;
                case BLOCK_START:
                    while (offset + 1 < s.length && !(s[offset] == BLOCK_END && s[offset + 1] == value)) {
                        offset += 2;
                    }
                    offset += 2;
                    break;
                default:
                    if (command >= SILENCE) {
                        note = command;
                        noteMillis = (int) ((long) value * multiplier * 240000L / tempoProduct);
                        noteVolume = volume;
                        multiplier = 1;
                        haveNote = true;
                        samples = 11 * noteMillis;
                        done = 0;
                        return true;
                    }
                    break;
            }
        }
        return false;
    }

    /** Moves to the start of the note playing at millis; answers that note's start time. */
    public int seekToTime(int millis) {
        rewind();
        int sum = 0;
        while (true) {
            int savedOffset = offset;
            int savedVolume = volume;
            int savedMultiplier = multiplier;
            Object[] savedReturns = new Object[returns.size()];
            returns.copyInto(savedReturns);
            if (!nextNote() || sum + noteMillis > millis) {
                offset = savedOffset;
                volume = savedVolume;
                multiplier = savedMultiplier;
                returns.removeAllElements();
                for (int i = 0; i < savedReturns.length; i++) {
                    returns.addElement(savedReturns[i]);
                }
                haveNote = false;
                return sum;
            }
            sum += noteMillis;
        }
    }

    private void beginNote() {
        int n = samples;
        peak = (noteVolume * 0x1000000L / 100) * 8;
        attack = n == 0 ? 0 : 0x50000 / n;
        release = n == 0 ? 0 : 0x20000 / n;
        releaseStart = 3 * n / 4;
        envelope = 0;
        slope = note < 0 ? 0 : ((long) noteVolume << 40) / ((long) PERIODS[note] * 100);
        phase = 0;
        up = true;
    }

    /** Renders 16-bit little-endian samples; -1 after the last note. */
    public int render(byte[] buffer, int offset, int length) {
        int written = 0;
        while (length - written >= 2) {
            if (!haveNote || done >= samples) {
                if (!nextNote()) {
                    break;
                }
                beginNote();
            }
            int count = Math.min(samples - done, (length - written) / 2);
            int at = offset + written;
            boolean silent = note < 0 || noteVolume == 0;
            for (int i = 0; i < count; i++, done++) {
                int value = 0;
                if (!silent) {
                    value = nextSample();
                }
                buffer[at++] = (byte) value;
                buffer[at++] = (byte) (value >> 8);
            }
            written += 2 * count;
        }
        return written == 0 && length >= 2 ? -1 : written;
    }

    private int nextSample() {
        if (up) {
            phase += slope;
            if (phase > peak) {
                phase = 2 * peak - phase;
                up = false;
            }
        } else {
            phase -= slope;
            if (phase < -peak) {
                phase = -2 * peak - phase;
                up = true;
            }
        }
        if (done < releaseStart) {
            envelope = Math.min(envelope + attack, 0x8000);
        } else {
            envelope = Math.max(envelope - release, 0);
        }
        int level = (int) (phase >> 12);
        int value = envelope > 0x7fff ? level : (envelope * level) >> 15;
        if (value > 0xffff) {
            return 0xffff;
        }
        return value < -0x10000 ? 0 : value;
    }

    /**
     * The one-note sequence of Manager.playTone: the duration in units of a 64th at 120
     * beats per minute, rounded up, split by a repeat when it does not fit one event.
     */
    public void setTone(int note, int millis) {
        long units = ((long) millis * 7680 + 239999) / 240000;
        byte[] bytes;
        if (units >= 128) {
            long r = (units >> 7) + 1;
            if (r > 127) {
                throw formatError("tone too long");
            }
            units = units / r;
            bytes = new byte[] {VERSION, 1, REPEAT, (byte) r, (byte) note, (byte) units};
        } else {
            bytes = new byte[] {VERSION, 1, (byte) note, (byte) units};
        }
        open(bytes, contentType);
        check();
    }

    /** The rendering as the input of a synthetic WAV parser. */
    public MediaInput samples() {
        return new MediaSourceWrapper(this);
    }

    /** A MediaInput over the rendered samples. */
    static final class MediaSourceWrapper implements MediaInput {
        private final ToneSequenceSource source;
        private boolean started;

        MediaSourceWrapper(ToneSequenceSource source) {
            this.source = source;
        }

        public void rewind() {
            source.rewind();
            started = true;
        }

        public int read(byte[] buffer, int offset, int length) {
            if (!started) {
                rewind();
            }
            return source.render(buffer, offset, length);
        }

        public int transferSize() {
            return 1024;
        }

        public void seek(long position) throws IOException {
            rewind();
            byte[] skip = new byte[1024];
            long left = position & ~1L;
            while (left > 0) {
                int n = source.render(skip, 0, (int) Math.min(skip.length, left));
                if (n <= 0) {
                    break;
                }
                left -= n;
            }
        }
    }
}
