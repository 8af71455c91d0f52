package com.vorx.media;

import javax.microedition.media.control.ToneControl;

/**
 * The sounds of the alert types: a short tone sequence each, rendered and played through the
 * mixer on a thread of its own, so that the caller (an alert being shown, AlertType.playSound)
 * never waits for it.
 */
public final class AlertSounds implements Runnable {
    private static final byte V = ToneControl.VERSION;
    private static final byte T = ToneControl.TEMPO;
    private static final byte R = ToneControl.RESOLUTION;
    private static final byte S = ToneControl.SILENCE;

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

    private final byte[] sequence;

    private AlertSounds(byte[] sequence) {
        this.sequence = sequence;
    }

    /** Starts the sound of an alert type code (1 information to 5 confirmation, else a beep). */
    public static void play(int code) {
        new Thread(new AlertSounds(SEQUENCES[code >= 1 && code <= 5 ? code : 0])).start();
    }

    public void run() {
        try {
            ToneSequenceSource tone = (ToneSequenceSource) ManagerSupport.parserFor("audio/x-tone-seq");
            tone.open(sequence, "audio/x-tone-seq");
            tone.check();
            MediaHandler handler = ManagerSupport.handlerFor(tone.getContentType());
            handler.setSource(tone);
            handler.setListener(new PlayerStateHelper());
            handler.start();
        } catch (Throwable t) {
            // a sound that cannot play stays silent; the alert goes on
        }
    }
}
