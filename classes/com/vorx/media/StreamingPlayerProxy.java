package com.vorx.media;

/** The proxy of a MIDI player: the whole file goes to the native player. */
public final class StreamingPlayerProxy extends BufferedPlayerProxy implements RateAccess {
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
        maxRate = getCapability(MediaTypes.MIDI, MediaCodes.CAP_MAX_RATE);
        minRate = getCapability(MediaTypes.MIDI, MediaCodes.CAP_MIN_RATE);
        maxPitch = getCapability(MediaTypes.MIDI, MediaCodes.CAP_MAX_PITCH);
        minPitch = getCapability(MediaTypes.MIDI, MediaCodes.CAP_MIN_PITCH);
    }

    protected void prefetchHook() throws PlayerException {
        super.prefetchHook();
        rate = execute(MediaCodes.OP_SET_RATE, rate, 0, 0, 0, true);
        parameter = execute(MediaCodes.OP_PARAMETER, parameter, 0, 0, 0, true);
        tempo = execute(MediaCodes.OP_SET_TEMPO, tempo, 0, 0, 0, true);
    }

    protected int queryDuration() throws PlayerException {
        return source == null ? 0 : super.queryDuration();
    }

    public int setRate(int value) {
        int clamped = Math.max(minRate, Math.min(maxRate, value));
        if (state >= 3) {
            rate = query(MediaCodes.OP_SET_RATE, clamped);
        } else {
            rate = clamped;
        }
        return rate;
    }

    public int getRate() {
        if (state >= 3) {
            rate = query(MediaCodes.OP_GET_RATE, 0);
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
            query(MediaCodes.OP_PARAMETER, pitch);
        }
        return pitch;
    }

    int getPitch() {
        if (state >= 3) {
            pitch = query(MediaCodes.OP_GET_PITCH, 0);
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
            tempo = execute(MediaCodes.OP_SET_TEMPO, value, 0, 0, 0, false);
        } catch (PlayerException e) {
            tempo = 0;
        }
        return tempo;
    }

    int getTempo() {
        if (state >= READY) {
            tempo = query(MediaCodes.OP_GET_TEMPO, 0);
        }
        return tempo;
    }

    int channelVolume(int channel) {
        return query(MediaCodes.OP_CHANNEL_VOLUME, channel);
    }

    int shortEvent(int type, int data1, int data2) {
        return query(MediaCodes.OP_SHORT_EVENT, (type << 16) | (data1 << 8) | data2);
    }

    int longEvent() {
        return -1;
    }

    /** Questions about banks and programs this device cannot answer. */
    void refuse() throws PlayerException {
        throw new PlayerException("not supported");
    }
}
