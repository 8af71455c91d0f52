package com.vorx.media;

import com.vorx.vm.KNISupport;
import java.io.IOException;

/**
 * The class side of one native player: creates it with the first part of the media, feeds
 * the rest from a worker thread (while it is started and has data to feed) and turns every player operation into a numbered native operation. Nothing here
 * waits on the native layer but the creation of a player that opens off the VM thread,
 * which only the creating thread waits for; a write the player cannot take yet is offered
 * again after a short sleep of the worker.
 */
public class NativePlayerProxy extends MediaHandler {
    // The native operations, capabilities, stream write flags and answers are MediaCodes'
    // (declared once with the native side's, native/media/media_codes.h).

    /** How long the worker sleeps before offering a piece again. */
    private static final int WRITE_RETRY_MS = 20;
    /**
     * The most a read buffer starts with: it grows with what arrives, never to the length a
     * server announces (which may lie).
     */
    private static final int FIRST_ALLOCATION = 65536;
    /**
     * Guards the media layer's started flag and the handle table's take-all against a handle
     * registered meanwhile; a private lock, as a suite could name MediaTypes and hold its lock.
     */
    private static final Object MEDIA_STATE_LOCK = new Object();

    final Object lock = new Object();
    final NativePlayerPeer peer;
    final int code;
    private boolean sourceConsumed;
    private Thread worker;
    private boolean quit;
    private boolean feeding;
    private boolean playing;

    public NativePlayerProxy(int code) {
        this.code = code;
        peer = new NativePlayerPeer(code, this);
        capabilities = getCapability(code, MediaCodes.CAP_STREAMED) == 1 ? STREAMED : 0;
    }

    // Start and stop of native media for the class side.

    /** Starts the native media layer (counted). */
    public static void startNativeMedia() {
        initNative();
    }

    /** Closes every player with a native handle and stops the native media layer. */
    public static void stopNativeMedia() {
        MediaHandler[] open;
        synchronized (MEDIA_STATE_LOCK) {
            MediaTypes.mediaStarted = false;
            open = NativePlayers.takeAll();
        }
        for (int i = 0; i < open.length; i++) {
            try {
                open[i].close();
            } catch (Throwable t) {
                // the layer goes down all the same
            }
        }
        shutdownNative();
    }

    static void registerHandle(int handle, MediaHandler handler) throws PlayerException {
        synchronized (MEDIA_STATE_LOCK) {
            if (!MediaTypes.mediaStarted) {
                throw new PlayerException("media stopped");
            }
            NativePlayers.put(handle, handler);
        }
        MediaTypes.receiver.register();
    }

    static void unregisterHandle(int handle) {
        NativePlayers.remove(handle);
    }

    /** A packed media event of the native event queue: slot 0-15 of the proxy table. */
    public static void dispatchNativeEvent(int slot, int event, int value) {
        if (slot >= 0 && slot < MediaTypes.proxies.length) {
            MediaHandler handler = MediaTypes.proxies[slot];
            if (handler != null) {
                handler.deliverEvent(event, new Integer(value));
            }
        }
    }

    // Execute.

    public int execute(int op, int a, int b, int c, int d, boolean mustSucceed)
            throws PlayerException {
        int handle;
        synchronized (peer) {
            handle = peer.handle;
            if (op == MediaCodes.OP_CLOSE) {
                peer.handle = 0;
                if (handle != 0) {
                    unregisterHandle(handle);
                }
            }
        }
        if (handle == 0) {
            return -2;
        }
        int answer = control(handle, code, op, a);
        if (mustSucceed && answer == -1) {
            throw new PlayerException("native operation " + op + " failed");
        }
        return answer;
    }

    /** execute without must-succeed; any failure answers 0. */
    final int query(int op, int a) {
        try {
            return execute(op, a, 0, 0, 0, false);
        } catch (Throwable t) {
            return 0;
        }
    }

    // Hooks.

    protected void resetHook() throws PlayerException {
        execute(MediaCodes.OP_STOP, 0, 0, 0, 0, false);
    }

    protected void realizeHook() throws PlayerException {
        if (source == null) {
            return;
        }
        if (sourceConsumed) {
            rewindSource();
        }
        synchronized (lock) {
            if (worker != null) {
                throw new PlayerException("worker running");
            }
            quit = false;
            feeding = false;
        }
        int limit = getCapability(code, MediaCodes.CAP_FIRST_BUFFER);
        if (limit <= 0) {
            limit = source.available();
        }
        long claimed = source.getLength();
        buffer = new byte[(int) Math.min(Math.min(limit, FIRST_ALLOCATION),
                claimed > 0 ? claimed + 1 : FIRST_ALLOCATION)];
        count = 0;
        synchronized (lock) {
            feeding = true;
        }
        try {
            fill(limit);
        } catch (IOException e) {
            throw new PlayerException(e.getMessage() != null ? e.getMessage() : e.toString());
        } finally {
            synchronized (lock) {
                feeding = false;
            }
        }
        if (count <= 0) {
            throw new PlayerException("no media data");
        }
    }

    protected boolean createNativePlayer() throws PlayerException {
        // A player that reads its whole data to open (an MP3's scan) opens off the VM
        // thread: this thread waits for it, the others run on.
        int handle = 0;
        while (KNISupport.asyncNativeCall()) {
            handle = createPlayer(code, buffer, count);
        }
        if (handle == 0) {
            return false;
        }
        if (handle == -1) {
            throw new PlayerException("cannot create the native player");
        }
        synchronized (peer) {
            peer.handle = handle;
            registerHandle(handle, this);
        }
        count = 0;
        return true;
    }

    /** The format for the native stream: rate, bits, channels (0 when not sampled). */
    protected int[] streamFormat() {
        return new int[] {0, 0, 0};
    }

    protected void prefetchHook() throws PlayerException {
        int[] format = streamFormat();
        int handle;
        synchronized (peer) {
            handle = peer.handle;
        }
        int opened = openStream(code, handle, buffer, count > 0 ? count : 0, format[0], format[1],
                format[2]);
        synchronized (peer) {
            if (opened > 0 && peer.handle == 0) {
                peer.handle = opened;
                registerHandle(opened, this);
            }
            if (opened <= 0) {
                throw new PlayerException("cannot open the native stream");
            }
        }
        count = 0;
    }

    // The worker starts with a start: a player that is never started, or whose prefetch
    // failed, has no thread waiting for its close.
    private void enableFeeding() throws PlayerException {
        synchronized (lock) {
            if (worker == null) {
                // Known as the worker only once it runs: a close waits for the worker to end.
                Thread t = new Thread(this);
                try {
                    t.start();
                } catch (Error e) {
                    throw new PlayerException("no thread for the player");
                }
                worker = t;
            }
            feeding = true;
            lock.notifyAll();
        }
        try {
            Thread.sleep(75);
        } catch (InterruptedException e) {
            // go on
        }
    }

    private void haltFeeding() {
        synchronized (lock) {
            feeding = false;
            playing = false;
            lock.notifyAll();
        }
        NativePlayers.stopped(this);
    }

    // Feeding on, the native player started, playing set: start and resume alike.
    private void play() throws PlayerException {
        enableFeeding();
        NativePlayers.started(this);
        execute(MediaCodes.OP_START, 0, 0, 0, 0, true);
        synchronized (lock) {
            playing = true;
            lock.notifyAll();
        }
    }

    /** An ended player is no longer held for its sound. */
    public synchronized void deliverEvent(int code, Object data) {
        if (code == EVENT_END_OF_MEDIA) {
            NativePlayers.stopped(this);
        }
        super.deliverEvent(code, data);
    }

    protected void startHook() throws PlayerException {
        play();
    }

    protected void resumeHook() throws PlayerException {
        play();
    }

    protected void pauseHook() throws PlayerException {
        haltFeeding();
        execute(MediaCodes.OP_PAUSE, 0, 0, 0, 0, true);
    }

    protected void stopHook() throws PlayerException {
        haltFeeding();
        execute(MediaCodes.OP_RESUME_POSITION, 0, 0, 0, 0, true);
    }

    protected void unprefetchHook() throws PlayerException {
        haltFeeding();
        execute(MediaCodes.OP_CLOSE, 0, 0, 0, 0, false);
        stopWorker();
    }

    protected void closeHook() throws PlayerException {
        haltFeeding();
        // A worker blocked reading a stalled stream ends with the stream.
        abortSource();
        execute(MediaCodes.OP_CLOSE, 0, 0, 0, 0, false);
        stopWorker();
    }

    private void stopWorker() {
        synchronized (lock) {
            quit = true;
            lock.notifyAll();
            if (Thread.currentThread() == worker) {
                return;
            }
            while (worker != null) {
                try {
                    lock.wait();
                } catch (InterruptedException e) {
                    // keep waiting: the worker ends soon
                }
            }
        }
    }

    protected boolean deallocateHook() throws PlayerException {
        return query(MediaCodes.OP_DEALLOCATE, 0) == 0;
    }

    protected int queryDuration() throws PlayerException {
        if (state < READY) {
            return -1;
        }
        return execute(MediaCodes.OP_DURATION, 0, 0, 0, 0, false);
    }

    protected int seekHook(int millis) throws PlayerException {
        return execute(MediaCodes.OP_SET_MEDIA_TIME, millis, 0, 0, 0, true);
    }

    protected int queryMediaTime() throws PlayerException {
        return execute(MediaCodes.OP_MEDIA_TIME, 0, 0, 0, 0, false);
    }

    protected int applyVolume(int level) throws PlayerException {
        return execute(MediaCodes.OP_SET_VOLUME, level, 0, 0, 0, true);
    }

    protected int queryVolume() throws PlayerException {
        return execute(MediaCodes.OP_GET_VOLUME, 0, 0, 0, 0, false);
    }

    protected void setListenerHook(MediaHandlerListener l) {
        listener = l;
    }

    protected void fetchParserMetaData(CoreBasicPlayer player) throws PlayerException {
        if (code != MediaTypes.MIDI || !(source instanceof MetaDataSource)) {
            return;
        }
        MetaDataSource meta = (MetaDataSource) source;
        try {
            meta.beginMetaData();
            while (meta.nextMetaData()) {
            }
            meta.endMetaData();
        } catch (IOException e) {
            throw new PlayerException(e.getMessage());
        } catch (IllegalArgumentException e) {
            throw new PlayerException(e.getMessage());
        }
    }

    public void fetchNativeMetaData(CoreBasicPlayer player) {
        Object[] holder = new Object[1];
        int n = metadata(holder);
        if (n > 0 && holder[0] instanceof Object[]) {
            Object[] pairs = (Object[]) holder[0];
            for (int i = 0; i < n && 2 * i + 1 < pairs.length; i++) {
                if (pairs[2 * i] instanceof String && pairs[2 * i + 1] instanceof String) {
                    player.putMetaData((String) pairs[2 * i], (String) pairs[2 * i + 1]);
                }
            }
        }
    }

    /** Op 18: answers the pair count; the native layer of this device has no metadata. */
    protected int metadata(Object[] holder) {
        return query(MediaCodes.OP_METADATA, 0);
    }

    public int extraControlFlags() {
        int flags = query(MediaCodes.OP_CONTROL_FLAGS, 0);
        return flags == -1 || flags == -2 ? 0 : flags;
    }

    protected void rewindSource() throws PlayerException {
        try {
            source.seek(0);
        } catch (IOException e) {
            throw new PlayerException(e.getMessage());
        }
    }

    protected int readSource(byte[] into, int offset, int length) throws IOException {
        return source.read(into, offset, length);
    }

    /** Selects the parser's unbuffered mode for types that are never replayed. */
    public synchronized void setSource(MediaParser parser) throws PlayerException {
        super.setSource(parser);
        if (code != MediaTypes.MIDI && code != MediaTypes.WAV) {
            parser.setUnbuffered();
        }
    }

    /**
     * Reads from the parser while feeding, growing the buffer, up to limit bytes; media that
     * would take more than half the heap is refused ("media too large").
     */
    final void fill(int limit) throws IOException {
        sourceConsumed = true;
        count = 0;
        int n = 0;
        int last = 1;
        while (true) {
            synchronized (lock) {
                if (quit || !feeding) {
                    break;
                }
            }
            if (last <= 0 || n >= limit) {
                break;
            }
            if (n == buffer.length) {
                buffer = grown(buffer);
            }
            last = readSource(buffer, n, Math.min(buffer.length, limit) - n);
            if (last > 0) {
                n += last;
            }
        }
        count = n > 0 ? n : (last < 0 ? -1 : 0);
    }

    private static byte[] grown(byte[] full) throws IOException {
        long most = Runtime.getRuntime().totalMemory() / 2;
        long size = Math.min(full.length + full.length / 2 + 1, most);
        if (size <= full.length) {
            throw new IOException("media too large");
        }
        byte[] bigger;
        try {
            bigger = new byte[(int) size];
        } catch (OutOfMemoryError e) {
            throw new IOException("media too large");
        }
        System.arraycopy(full, 0, bigger, 0, full.length);
        return bigger;
    }

    // Writes a piece; false when feeding stopped while the native player's queue was full.
    private boolean write(byte[] bytes, int length, int flag) {
        while (true) {
            int handle;
            synchronized (peer) {
                handle = peer.handle;
            }
            if (handle == 0) {
                return true;
            }
            int answer = streamWrite(handle, code, bytes, 0, length, flag);
            if (answer != MediaCodes.WRITE_FULL) {
                return true;
            }
            synchronized (lock) {
                if (quit || !feeding) {
                    return false;
                }
            }
            try {
                Thread.sleep(WRITE_RETRY_MS);
            } catch (InterruptedException e) {
                // offer it again
            }
        }
    }

    /**
     * The worker: feeds the native player while the proxy is started, and ends when there is
     * nothing to feed (the data all written, a stop, a pause, a close); the next start makes
     * another. So a player that is not feeding holds no thread, and one dropped by the suite
     * is not kept reachable by its worker.
     */
    public void run() {
        try {
            feed();
        } finally {
            synchronized (lock) {
                if (worker == Thread.currentThread()) {
                    worker = null;
                }
                lock.notifyAll();
            }
        }
    }

    private void feed() {
        while (true) {
            synchronized (lock) {
                if (quit || !feeding) {
                    // decided under the lock, so a start meanwhile makes a new worker
                    if (worker == Thread.currentThread()) {
                        worker = null;
                    }
                    lock.notifyAll();
                    return;
                }
            }
            while (true) {
                if (count == 0) {
                    try {
                        fill(Math.max(1, buffer.length / 3));
                    } catch (IOException e) {
                        synchronized (lock) {
                            feeding = false;
                        }
                        write(buffer, 0, MediaCodes.DATA_FAILED);
                        break;
                    }
                }
                if (count == -1) {
                    write(buffer, 0, MediaCodes.END_OF_DATA);
                    synchronized (lock) {
                        feeding = false;
                    }
                    // Always told, even before the start has set playing (media shorter
                    // than the start's wait ends there): a player that posts its own end of
                    // media does so once its last piece has played.
                    int answer = query(MediaCodes.OP_END_OF_STREAM, 0);
                    boolean still;
                    synchronized (lock) {
                        still = playing;
                        playing = false;
                    }
                    if (answer != MediaCodes.POSTS_OWN_END && still) {
                        deliverEvent(EVENT_END_OF_MEDIA, new Integer(query(MediaCodes.OP_MEDIA_TIME, 0)));
                    }
                    count = 0;
                    break;
                }
                if (count > 0) {
                    if (!write(buffer, count, MediaCodes.MORE_DATA)) {
                        break;
                    }
                    count = 0;
                }
                synchronized (lock) {
                    if (quit || !feeding) {
                        break;
                    }
                }
            }
        }
    }

    // Natives of the media layer.
    static native int control(int handle, int type, int op, int argument);

    static native int getCapability(int type, int capability);

    static native int createPlayer(int type, byte[] data, int length);

    static native int openStream(int type, int handle, byte[] data, int length, int rate,
            int bits, int channels);

    static native int streamWrite(int handle, int type, byte[] data, int offset, int length,
            int flag);

    static native int checkHandle(int handle);

    static native int query(int handle);

    static native int initNative();

    static native int shutdownNative();
}
