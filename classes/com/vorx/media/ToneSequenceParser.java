package com.vorx.media;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Hashtable;
import java.util.Stack;

/** Checks tone sequences (the ToneControl format) and works out their duration. */
public class ToneSequenceParser extends MediaParser {
    static final int VERSION = -2;
    static final int TEMPO = -3;
    static final int RESOLUTION = -4;
    static final int BLOCK_START = -5;
    static final int BLOCK_END = -6;
    static final int PLAY_BLOCK = -7;
    static final int SET_VOLUME = -8;
    static final int REPEAT = -9;
    static final int SILENCE = -1;

    /** Longest sequence that renders within 2^31 - 1 bytes of PCM, in milliseconds. */
    static final long MAX_MILLIS = 0x7fffffffL / 22050 * 1000;

    protected byte[] sequence;
    /** Units until checked, then milliseconds; -1 before the check. */
    protected long totalDuration = -1;
    protected int firstEvent;
    protected final Hashtable blocks = new Hashtable(16);
    protected final Stack returns = new Stack();
    protected int volume;
    protected int offset;
    protected int tempoProduct = 7680;

    /** A block's start offset and its duration (units, then milliseconds). */
    static final class Block {
        final int start;
        long duration;

        Block(int start) {
            this.start = start;
        }
    }

    public ToneSequenceParser() {
        contentType = "audio/x-tone-seq";
    }

    public void open(byte[] bytes, String type) {
        super.open(bytes, type);
        sequence = bytes;
        totalDuration = -1;
        blocks.clear();
    }

    public void open(InputStream in, String type, int totalLength) {
        super.open(in, type, totalLength);
        forget();
    }

    public void open(MediaInput in, String type) {
        super.open(in, type);
        forget();
    }

    /** A sequence from a stream or an input is read by load. */
    private void forget() {
        sequence = null;
        totalDuration = -1;
        blocks.clear();
    }

    /**
     * Reads a sequence opened from a stream or an input into memory, so that it is checked
     * and played as the same bytes given to ToneControl.setSequence would be.
     */
    public void load() throws IOException {
        if (sequence != null) {
            return;
        }
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[256];
        for (int n = read(buffer, 0, buffer.length); n > 0; n = read(buffer, 0, buffer.length)) {
            out.write(buffer, 0, n);
        }
        sequence = out.toByteArray();
    }

    public boolean isChecked() {
        return totalDuration >= 0;
    }

    /** The duration in milliseconds (the sequence must be checked). */
    public long getDurationMillis() {
        return totalDuration;
    }

    private int at(int index) {
        if (index + 1 >= sequence.length) {
            throw formatError("sequence truncated");
        }
        return sequence[index];
    }

    private static int range(String label, int value, int low, int high) {
        if (value < low || value > high) {
            throw rangeError(label, value);
        }
        return value;
    }

    /** Checks the whole sequence; the format errors are IllegalArgumentExceptions. */
    public void check() {
        byte[] s = sequence;
        if (s == null) {
            throw formatError("sequence truncated");
        }
        blocks.clear();
        int i = 0;
        if (at(i) != VERSION) {
            throw formatError("VERSION expected");
        }
        if (s[i + 1] != 1) {
            throw rangeError("version number", s[i + 1]);
        }
        i += 2;
        int tempo = 120;
        int resolution = 64;
        if (i < s.length && s[i] == TEMPO) {
            tempo = range("tempo modifier", at(i) == TEMPO ? s[i + 1] : 0, 5, 127) * 4;
            i += 2;
        }
        if (i < s.length && s[i] == RESOLUTION) {
            resolution = range("resolution unit", at(i) == RESOLUTION ? s[i + 1] : 0, 1, 127);
            i += 2;
        }
        firstEvent = i;
        long total = 0;
        long repeat = 1;
        Block defining = null;
        int definingId = -1;
        while (i < s.length) {
            int command = at(i);
            int value = s[i + 1];
            if (command < REPEAT) {
                throw rangeError("note/command", command);
            }
            if (command >= SILENCE) {
                range("duration", value, 1, 127);
                if (defining != null) {
                    defining.duration += value * repeat;
                } else {
                    total += value * repeat;
                }
                repeat = 1;
            } else {
                switch (command) {
                    case REPEAT:
                        range("repeat count", value, 2, 127);
                        if (i + 2 >= s.length) {
                            throw formatError("sequence end with repeat");
                        }
                        if (s[i + 2] < SILENCE) {
                            throw formatError("invalid repeat of non-note command");
                        }
                        repeat = value;
                        break;
                    case SET_VOLUME:
                        range("volume", value, 0, 100);
                        break;
                    case PLAY_BLOCK: {
                        Block block = (Block) blocks.get(new Integer(value));
                        if (block == null || value == definingId) {
                            throw formatError("invalid block play request");
                        }
                        if (defining != null) {
                            defining.duration += block.duration;
                        } else {
                            total += block.duration;
                        }
                        break;
                    }
                    case BLOCK_END:
                        if (defining == null) {
                            throw formatError("invalid block end not in block");
                        }
                        if (value != definingId) {
                            throw formatError("invalid block end of wrong block");
                        }
                        blocks.put(new Integer(value), defining);
                        defining = null;
                        definingId = -1;
                        break;
                    case BLOCK_START:
                        if (defining != null) {
                            throw formatError("invalid nested block definition");
                        }
                        range("block ID", value, 0, 127);
                        if (blocks.containsKey(new Integer(value))) {
                            throw formatError("invalid block redefinition");
                        }
                        defining = new Block(i + 2);
                        definingId = value;
                        break;
                    default:
                        throw formatError("invalid command");
                }
            }
            if (total > 0x7fffffffL || (defining != null && defining.duration > 0x7fffffffL)) {
                throw formatError("sequence too long");
            }
            i += 2;
        }
        if (defining != null) {
            throw formatError("invalid block definition not ended");
        }
        tempoProduct = resolution * tempo;
        long millis = total * 240000L / tempoProduct;
        if (millis > MAX_MILLIS) {
            throw formatError("sequence too long");
        }
        totalDuration = millis;
        java.util.Enumeration e = blocks.elements();
        while (e.hasMoreElements()) {
            Block block = (Block) e.nextElement();
            block.duration = block.duration * 240000L / tempoProduct;
        }
    }
}
