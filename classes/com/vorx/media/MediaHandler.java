package com.vorx.media;

import java.io.IOException;

/**
 * The engine behind one player: owns the parser the media comes from and a state machine
 * finer than the player's (0 unrealized, 1 realized, 2 ready with a native player,
 * 4 prefetched, 5 started, 6 paused; 3 counts as 4 and is never set). Subclasses fill in the
 * hooks.
 */
public abstract class MediaHandler implements Runnable {
    public static final int UNREALIZED = 0;
    public static final int REALIZED = 1;
    public static final int READY = 2;
    public static final int PREFETCHED = 4;
    public static final int STARTED = 5;
    public static final int PAUSED = 6;

    /** Capability bit 0: the data goes to the native player piece by piece. */
    public static final int STREAMED = 1;

    public static final int EVENT_ERROR = 0;
    public static final int EVENT_END_OF_MEDIA = MediaCodes.EVENT_END_OF_MEDIA;

    protected String contentType;
    protected MediaHandlerListener listener;
    protected int nativeKind = -1;
    protected MediaParser source;
    protected byte[] buffer;
    protected int count;
    protected int duration = -1;
    protected int volume = 100;
    protected int mediaTime;
    protected int state;
    protected int capabilities;

    public final String getContentType() {
        return contentType;
    }

    public final void setContentType(String type) {
        contentType = type;
    }

    public final int getState() {
        return state;
    }

    public final boolean isStreamed() {
        return (capabilities & STREAMED) != 0;
    }

    public final boolean hasSource() {
        return source != null;
    }

    /** Ends a read of the source blocked in another thread (a realize, the worker). */
    public final void abortSource() {
        MediaParser s = source;
        if (s != null) {
            s.abort();
        }
    }

    public final MediaParser getSource() {
        return source;
    }

    // The hooks, in their dispatch order.
    protected abstract void resetHook() throws PlayerException;

    protected abstract boolean createNativePlayer() throws PlayerException;

    protected abstract void prefetchHook() throws PlayerException;

    protected abstract void unprefetchHook() throws PlayerException;

    protected abstract boolean deallocateHook() throws PlayerException;

    protected abstract void realizeHook() throws PlayerException;

    protected abstract void closeHook() throws PlayerException;

    protected abstract void startHook() throws PlayerException;

    protected abstract void resumeHook() throws PlayerException;

    protected abstract void pauseHook() throws PlayerException;

    protected abstract void stopHook() throws PlayerException;

    protected abstract int queryDuration() throws PlayerException;

    protected abstract int seekHook(int millis) throws PlayerException;

    protected abstract int queryMediaTime() throws PlayerException;

    protected abstract int applyVolume(int level) throws PlayerException;

    protected abstract int queryVolume() throws PlayerException;

    protected abstract void setListenerHook(MediaHandlerListener listener);

    public abstract int execute(int op, int a, int b, int c, int d, boolean mustSucceed)
            throws PlayerException;

    protected abstract void fetchParserMetaData(CoreBasicPlayer player) throws PlayerException;

    public abstract void fetchNativeMetaData(CoreBasicPlayer player);

    protected abstract void rewindSource() throws PlayerException;

    public abstract int extraControlFlags();

    public abstract void run();

    protected abstract int readSource(byte[] into, int offset, int length) throws IOException;

    public final void setListener(MediaHandlerListener listener) {
        setListenerHook(listener);
    }

    /** Replaces the source and brings the handler back to state 0. */
    public synchronized void setSource(MediaParser parser) throws PlayerException {
        if (parser == null || contentType == null || !contentType.equals(parser.getContentType())) {
            throw new PlayerException("media type mismatch");
        }
        source = parser;
        duration = -1;
        resetHook();
        switch (state) {
            case REALIZED:
                close();
                break;
            case READY:
            case 3:
                unprefetch();
                break;
            case PREFETCHED:
                close();
                break;
            case STARTED:
            case PAUSED:
                stop();
                close();
                break;
            default:
                break;
        }
        try {
            parser.reset();
        } catch (IOException e) {
            throw new PlayerException(e.getMessage());
        }
        state = UNREALIZED;
    }

    public synchronized void realize() throws PlayerException {
        if (state != UNREALIZED) {
            return;
        }
        if (source != null) {
            count = 0;
        }
        realizeHook();
        state = REALIZED;
        if (createNativePlayer()) {
            state = READY;
        }
    }

    public synchronized void prefetch() throws PlayerException {
        if (state == UNREALIZED) {
            realize();
        }
        if (state != REALIZED && state != READY) {
            return;
        }
        prefetchHook();
        state = PREFETCHED;
        volume = applyVolume(volume);
        if (!isStreamed() && source != null && mediaTime >= 1) {
            int d = getDuration();
            if (d >= 1 && d < mediaTime) {
                mediaTime = d;
            }
            mediaTime = seekHook(mediaTime);
        }
    }

    public synchronized void start() throws PlayerException {
        switch (state) {
            case UNREALIZED:
            case REALIZED:
            case READY:
                prefetch();
                startHook();
                state = STARTED;
                break;
            case 3:
            case PREFETCHED:
                startHook();
                state = STARTED;
                break;
            case PAUSED:
                resumeHook();
                state = STARTED;
                break;
            default:
                break;
        }
    }

    public synchronized void pause() throws PlayerException {
        if (state == STARTED) {
            pauseHook();
            state = PAUSED;
        }
    }

    public synchronized void stop() throws PlayerException {
        if (state == STARTED || state == PAUSED) {
            stopHook();
            state = PREFETCHED;
        }
    }

    public synchronized void unprefetch() throws PlayerException {
        if (state == STARTED) {
            stop();
        }
        if (state >= 3 && source != null) {
            mediaTime = queryMediaTime();
            deallocateHook();
        }
        if (state >= READY) {
            unprefetchHook();
            state = UNREALIZED;
        }
    }

    public synchronized void deallocate() throws PlayerException {
        if (state == STARTED || state == PAUSED) {
            stop();
        }
        if (state < 3) {
            return;
        }
        if (source != null) {
            mediaTime = queryMediaTime();
        }
        if (deallocateHook()) {
            state = READY;
        } else {
            unprefetch();
        }
    }

    public synchronized void close() throws PlayerException {
        if (state >= READY) {
            unprefetch();
        }
        if (state >= REALIZED) {
            closeHook();
        }
        buffer = null;
        count = 0;
        state = UNREALIZED;
    }

    /** Milliseconds; 0 without a source. */
    public int getDuration() throws PlayerException {
        if (source == null) {
            duration = 0;
        } else if (duration == -1) {
            duration = queryDuration();
        }
        return duration;
    }

    public synchronized int setMediaTime(int millis) throws PlayerException {
        if (state >= READY && source != null) {
            mediaTime = seekHook(millis);
        } else {
            mediaTime = millis;
        }
        return mediaTime;
    }

    public int getMediaTime() throws PlayerException {
        if (state >= READY && source != null) {
            mediaTime = queryMediaTime();
        }
        return mediaTime;
    }

    public synchronized int setVolume(int level) throws PlayerException {
        volume = state >= READY ? applyVolume(level) : level;
        return volume;
    }

    public int getVolume() throws PlayerException {
        if (state >= READY) {
            volume = queryVolume();
        }
        return volume;
    }

    /** A native or inner event: the end of media leaves the started states. */
    public synchronized void deliverEvent(int code, Object data) {
        if (code == EVENT_END_OF_MEDIA) {
            if (state != STARTED && state != PAUSED) {
                // a late end from a player that was stopped meanwhile
                return;
            }
            state = PREFETCHED;
        }
        MediaHandlerListener l = listener;
        if (l != null) {
            l.handlerEvent(this, code, data);
        }
    }

    public int releaseData() {
        if (source != null) {
            source.release();
        }
        buffer = null;
        count = 0;
        duration = -1;
        return -1;
    }

    /** Hands the parser's metadata to the player and rewinds the source. */
    public void metaDataBeforeRealize(CoreBasicPlayer player) throws PlayerException, IOException {
        if (source instanceof MetaDataSource) {
            MetaDataSource meta = (MetaDataSource) source;
            meta.setPlayer(player);
            meta.beginMetaData();
            fetchParserMetaData(player);
            rewindSource();
        }
    }

    public String toString() {
        return super.toString() + "[" + contentType + "]";
    }
}
