package com.vorx.media;

import javax.microedition.media.control.ToneControl;

/**
 * The sounds of the alert types: a short tone sequence each, rendered and played through the
 * mixer on a thread of its own, so that the caller (an alert being shown, AlertType.playSound)
 * never waits for it. At most MAX_PLAYING sounds play at once: past that (or with the thread
 * table full) a sound is refused, and playSound answers false. Each sound's thread closes its
 * handler once the sound has ended, so nothing of it outlives it.
 */
public final class AlertSounds implements Runnable, MediaHandlerListener {
    private static final byte V = ToneControl.VERSION;
    private static final byte T = ToneControl.TEMPO;
    private static final byte R = ToneControl.RESOLUTION;
    private static final byte S = ToneControl.SILENCE;

    /** How many alert sounds play at once. */
    static final int MAX_PLAYING = 4;
    /** How long a sound's thread waits for its end (the longest sound lasts 560 ms). */
    private static final long LONGEST_WAIT_MS = 3000;

    /**
     * By alert type code: 0 any other (a simple beep), 1 information to 5 confirmation. Tempo
     * 30 (120 beats a minute) at resolution 64: a unit is 31.25 ms.
     */
    static final byte[][] SEQUENCES = {
        {V, 1, T, 30, R, 64, 81, 6},
        {V, 1, T, 30, R, 64, 84, 4, 88, 6},
        {V, 1, T, 30, R, 64, 79, 4, S, 2, 79, 4},
        {V, 1, T, 30, R, 64, 72, 5, 67, 5, 60, 8},
        {V, 1, T, 30, R, 64, 88, 3, 84, 3, 88, 3, 84, 3},
        {V, 1, T, 30, R, 64, 79, 4, 84, 6},
    };

    /** Guards playing (a lock of its own: the class is initialised on first use). */
    private static final Object PLAYING_LOCK = new Object();
    /** Sounds started and not yet over. */
    private static int playing;

    private final byte[] sequence;
    private boolean ended;

    private AlertSounds(byte[] sequence) {
        this.sequence = sequence;
    }

    /**
     * Starts the sound of an alert type code (1 information to 5 confirmation, else a beep);
     * false when it cannot play now.
     */
    public static boolean play(int code) {
        synchronized (PLAYING_LOCK) {
            if (playing >= MAX_PLAYING) {
                return false;
            }
            playing++;
        }
        try {
            new Thread(new AlertSounds(SEQUENCES[code >= 1 && code <= 5 ? code : 0])).start();
            return true;
        } catch (Error e) {
            // the thread table is full
            over();
            return false;
        }
    }

    private static void over() {
        synchronized (PLAYING_LOCK) {
            playing--;
        }
    }

    public void run() {
        MediaHandler handler = null;
        try {
            ToneSequenceSource tone = (ToneSequenceSource) ManagerSupport.parserFor("audio/x-tone-seq");
            tone.open(sequence, "audio/x-tone-seq");
            tone.check();
            handler = ManagerSupport.handlerFor(tone.getContentType());
            handler.setSource(tone);
            handler.setListener(this);
            handler.start();
            awaitEnd();
        } catch (Throwable t) {
            // a sound that cannot play stays silent; the alert goes on
        } finally {
            if (handler != null) {
                try {
                    handler.close();
                } catch (Throwable t) {
                    // closed as far as it goes
                }
            }
            over();
        }
    }

    private synchronized void awaitEnd() throws InterruptedException {
        long until = System.currentTimeMillis() + LONGEST_WAIT_MS;
        for (long left = LONGEST_WAIT_MS; !ended && left > 0; left = until - System.currentTimeMillis()) {
            wait(left);
        }
    }

    public synchronized void handlerEvent(MediaHandler handler, int code, Object data) {
        if (code == MediaHandler.EVENT_END_OF_MEDIA) {
            ended = true;
            notifyAll();
        }
    }
}
