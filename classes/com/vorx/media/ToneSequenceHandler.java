package com.vorx.media;

import java.io.IOException;

/** Plays tone sequences: renders them to 16-bit PCM and plays that through an inner WAV proxy. */
public final class ToneSequenceHandler extends MediaHandler {
    private final WavPlayerProxy inner;

    public ToneSequenceHandler() {
        inner = new WavPlayerProxy();
        inner.setContentType("audio/x-wav");
        capabilities = inner.capabilities;
    }

    protected void resetHook() throws PlayerException {
        inner.resetHook();
    }

    protected boolean createNativePlayer() throws PlayerException {
        return inner.getState() >= READY;
    }

    protected void prefetchHook() throws PlayerException {
        if (inner.hasSource()) {
            inner.prefetch();
        }
    }

    protected void unprefetchHook() throws PlayerException {
        inner.unprefetch();
    }

    protected boolean deallocateHook() throws PlayerException {
        inner.deallocate();
        return inner.getState() == READY;
    }

    protected void realizeHook() throws PlayerException {
        if (source == null) {
            return;
        }
        ToneSequenceSource tones = (ToneSequenceSource) source;
        try {
            if (!tones.isChecked()) {
                tones.load();
                tones.check();
            }
        } catch (IOException e) {
            throw new PlayerException(e.getMessage());
        } catch (IllegalArgumentException e) {
            throw new PlayerException(e.getMessage());
        }
        if (tones.getDurationMillis() == 0) {
            // A sequence without notes renders no sound: nothing to play, as with no sequence.
            return;
        }
        inner.setSource(WavFileParser.synthetic(tones.samples(), tones.getDurationMillis()));
        inner.realize();
    }

    protected void closeHook() throws PlayerException {
        inner.close();
    }

    protected void startHook() throws PlayerException {
        inner.start();
    }

    protected void resumeHook() throws PlayerException {
        inner.start();
    }

    protected void pauseHook() throws PlayerException {
        inner.pause();
    }

    protected void stopHook() throws PlayerException {
        inner.stop();
    }

    protected int queryDuration() throws PlayerException {
        return inner.hasSource() ? inner.getDuration() : 0;
    }

    protected int seekHook(int millis) throws PlayerException {
        return inner.setMediaTime(millis);
    }

    protected int queryMediaTime() throws PlayerException {
        return inner.getMediaTime();
    }

    protected int applyVolume(int level) throws PlayerException {
        return inner.setVolume(level);
    }

    protected int queryVolume() throws PlayerException {
        return inner.getVolume();
    }

    protected void setListenerHook(MediaHandlerListener l) {
        listener = l;
        inner.setListener(new MediaCallback(this));
    }

    public int execute(int op, int a, int b, int c, int d, boolean mustSucceed)
            throws PlayerException {
        return inner.execute(op, a, b, c, d, mustSucceed);
    }

    protected void fetchParserMetaData(CoreBasicPlayer player) {
    }

    public void fetchNativeMetaData(CoreBasicPlayer player) {
    }

    protected void rewindSource() {
    }

    public int extraControlFlags() {
        return 0;
    }

    public void run() {
    }

    protected int readSource(byte[] into, int offset, int length) throws IOException {
        return inner.readSource(into, offset, length);
    }

    public int releaseData() {
        inner.releaseData();
        return super.releaseData();
    }
}
