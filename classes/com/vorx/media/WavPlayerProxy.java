package com.vorx.media;

import java.io.IOException;

/** The proxy of a WAV player: PCM from the WAV parser's data chunk, written in pieces. */
public final class WavPlayerProxy extends NativePlayerProxy {
    public WavPlayerProxy() {
        super(MediaTypes.WAV);
    }

    private WavFileParser wav() {
        return (WavFileParser) source;
    }

    protected int[] streamFormat() {
        WavFileParser wav = wav();
        return new int[] {wav.getSampleRate(), wav.getBitsPerSample(), wav.getChannels()};
    }

    protected void prefetchHook() throws PlayerException {
        if (source == null) {
            throw new PlayerException("no media data");
        }
        try {
            wav().ensureHeader();
        } catch (IOException e) {
            throw new PlayerException(e.getMessage());
        } catch (IllegalArgumentException e) {
            throw new PlayerException(e.getMessage());
        }
        super.prefetchHook();
        try {
            query(MediaCodes.OP_DATA_LENGTH, wav().getDataLength());
        } catch (IOException e) {
            throw new PlayerException(e.getMessage());
        }
    }

    /** From the prefetched state the data plays from its start, with nothing queued before it. */
    protected void startHook() throws PlayerException {
        rewindSource();
        count = 0;
        execute(MediaCodes.OP_STOP, 0, 0, 0, 0, false);
        super.startHook();
    }

    protected int queryDuration() throws PlayerException {
        if (source == null) {
            return 0;
        }
        try {
            return wav().getDuration();
        } catch (IOException e) {
            throw new PlayerException(e.getMessage());
        } catch (IllegalArgumentException e) {
            throw new PlayerException(e.getMessage());
        }
    }

    protected int seekHook(int millis) throws PlayerException {
        int answer;
        try {
            answer = wav().seekToTime(millis);
        } catch (IOException e) {
            throw new PlayerException(e.getMessage());
        }
        if (answer < 0) {
            throw new PlayerException("cannot seek");
        }
        return execute(MediaCodes.OP_SET_MEDIA_TIME, answer, 0, 0, 0, true);
    }

    protected void rewindSource() throws PlayerException {
        try {
            wav().seekToTime(0);
        } catch (IOException e) {
            throw new PlayerException(e.getMessage());
        } catch (IllegalArgumentException e) {
            throw new PlayerException(e.getMessage());
        }
    }

    protected int readSource(byte[] into, int offset, int length) throws IOException {
        return wav().readData(into, offset, length);
    }
}
