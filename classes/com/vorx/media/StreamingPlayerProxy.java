package com.vorx.media;

/** The proxy of a MIDI player: the whole file goes to the native player. */
public final class StreamingPlayerProxy extends BufferedPlayerProxy implements RateAccess {
    static final int OP_PARAMETER = 100;
    static final int OP_GET_PITCH = 101;
    static final int OP_SET_RATE = 102;
    static final int OP_GET_RATE = 103;
    static final int OP_SET_TEMPO = 104;
    static final int OP_GET_TEMPO = 105;
    static final int OP_CHANNEL_VOLUME = 106;
    static final int OP_SHORT_EVENT = 107;
    static final int OP_LONG_EVENT = 108;

    int rate = 100000;
    int maxRate;
    int minRate;
    int maxPitch;
    int minPitch;
    int parameter;
    int pitch;
    int tempo = 120000;

    public StreamingPlayerProxy() {
        super(MediaTypes.MIDI);
        maxRate = getCapability(MediaTypes.MIDI, 202);
        minRate = getCapability(MediaTypes.MIDI, 203);
        maxPitch = getCapability(MediaTypes.MIDI, 200);
        minPitch = getCapability(MediaTypes.MIDI, 201);
    }

    protected void prefetchHook() throws PlayerException {
        super.prefetchHook();
        rate = execute(OP_SET_RATE, rate, 0, 0, 0, true);
        parameter = execute(OP_PARAMETER, parameter, 0, 0, 0, true);
        tempo = execute(OP_SET_TEMPO, tempo, 0, 0, 0, true);
    }

    protected int queryDuration() throws PlayerException {
        return source == null ? 0 : super.queryDuration();
    }

    public int setRate(int value) {
        int clamped = Math.max(minRate, Math.min(maxRate, value));
        if (state >= 3) {
            rate = query(OP_SET_RATE, clamped);
        } else {
            rate = clamped;
        }
        return rate;
    }

    public int getRate() {
        if (state >= 3) {
            rate = query(OP_GET_RATE, 0);
        }
        return rate;
    }

    public int getMaxRate() {
        return maxRate;
    }

    public int getMinRate() {
        return minRate;
    }

    int setPitch(int value) {
        pitch = Math.max(minPitch, Math.min(maxPitch, value));
        if (state >= 3) {
            query(OP_PARAMETER, pitch);
        }
        return pitch;
    }

    int getPitch() {
        if (state >= 3) {
            pitch = query(OP_GET_PITCH, 0);
        }
        return pitch;
    }

    int getMaxPitch() {
        return maxPitch;
    }

    int getMinPitch() {
        return minPitch;
    }

    int setTempo(int value) {
        try {
            tempo = execute(OP_SET_TEMPO, value, 0, 0, 0, false);
        } catch (PlayerException e) {
            tempo = 0;
        }
        return tempo;
    }

    int getTempo() {
        if (state >= READY) {
            tempo = query(OP_GET_TEMPO, 0);
        }
        return tempo;
    }

    int channelVolume(int channel) {
        return query(OP_CHANNEL_VOLUME, channel);
    }

    int shortEvent(int type, int data1, int data2) {
        return query(OP_SHORT_EVENT, (type << 16) | (data1 << 8) | data2);
    }

    int longEvent() {
        return -1;
    }

    /** Questions about banks and programs this device cannot answer. */
    void refuse() throws PlayerException {
        throw new PlayerException("not supported");
    }
}
