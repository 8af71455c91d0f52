package mediatest;

import com.nokia.mid.sound.Sound;
import com.nokia.mid.sound.SoundListener;
import java.util.Vector;

/** com.nokia.mid.sound: tones, ringing tones, states, gain and the one sound at a time. */
final class Sounds implements SoundListener {
    private final Vector heard = new Vector();

    /** The longest wait for the events a step awaits; a loaded machine starts sounds late. */
    private static final long BOUND_MS = 30000;

    public synchronized void soundStateChanged(Sound sound, int event) {
        heard.addElement(new Integer(event));
        notifyAll();
    }

    /** Waits until count events were heard (at most BOUND_MS). */
    synchronized void await(int count) throws InterruptedException {
        long end = System.currentTimeMillis() + BOUND_MS;
        for (long left = BOUND_MS; heard.size() < count && left > 0;
                left = end - System.currentTimeMillis()) {
            wait(left);
        }
    }

    synchronized String heard() {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < heard.size(); i++) {
            b.append(i == 0 ? "" : " ").append(heard.elementAt(i));
        }
        return b.toString();
    }

    /**
     * sound: voice 1 the tone of 440 Hz for a second, voice 2 a ringing tone, voice 3 a tone of
     * 262 Hz (the driver measures them); then states, errors, gain and pre-emption.
     */
    static void run() throws Exception {
        Sound tone = new Sound(440, 1000);
        Sounds toneEvents = new Sounds();
        tone.setSoundListener(toneEvents);
        tone.play(1);
        toneEvents.await(2);
        Check.equal("tone states", Sound.SOUND_PLAYING + " " + Sound.SOUND_STOPPED, toneEvents.heard());
        Check.equal("tone stopped", Sound.SOUND_STOPPED, tone.getState());
        notes();
        errors();
        preemption();
        gain();
    }

    /** A ringing tone of one quarter-note A (note 81, 952 ms) and a tone of 262 Hz (note 60). */
    private static void notes() throws Exception {
        // One sound command, a temporary song of one pattern: the note A, a quarter.
        byte[] ringing = {0x01, 0x3a, (byte) 0x80, 0x40, 0x00, 0x26, (byte) 0x90, 0x00, 0x00};
        Sound a = new Sound(ringing, Sound.FORMAT_TONE);
        Sounds events = new Sounds();
        a.setSoundListener(events);
        a.play(1);
        // Each sound ends before the next starts (one plays at a time): its stop is awaited,
        // not a time that a loaded machine may overrun.
        events.await(2);
        Check.equal("ringing tone states", Sound.SOUND_PLAYING + " " + Sound.SOUND_STOPPED, events.heard());
        Sound c = new Sound(262, 600);
        Sounds cEvents = new Sounds();
        c.setSoundListener(cEvents);
        c.play(1);
        cEvents.await(2);
        Check.equal("tone of 262 Hz ended", Sound.SOUND_STOPPED, c.getState());
    }

    private static void errors() {
        Check.throwsWith("duration 0", "java.lang.IllegalArgumentException", "duration: negative or zero.",
                new Check.Action() {
                    public void run() {
                        new Sound(440, 0);
                    }
                });
        Check.throwsWith("init duration 0", "java.lang.IllegalArgumentException",
                "duration: negative or zero", new Check.Action() {
                    public void run() {
                        new Sound(440, 10).init(440, 0);
                    }
                });
        Check.throwsWith("frequency -1", "java.lang.IllegalArgumentException", "freq: not in given range",
                new Check.Action() {
                    public void run() {
                        new Sound(-1, 100);
                    }
                });
        Check.throwsWith("null data", "java.lang.NullPointerException", "the data is null.",
                new Check.Action() {
                    public void run() {
                        new Sound(null, Sound.FORMAT_WAV);
                    }
                });
        Check.throwsWith("two bytes", "java.lang.IllegalArgumentException", "error data.",
                new Check.Action() {
                    public void run() {
                        new Sound(new byte[] {'R', 'I'}, Sound.FORMAT_WAV);
                    }
                });
        Check.throwsWith("type 2", "java.lang.IllegalArgumentException", "unsupported type.",
                new Check.Action() {
                    public void run() {
                        new Sound(new byte[] {'R', 'I', 'F', 'F'}, 2);
                    }
                });
        Check.throwsWith("no note", "java.lang.IllegalArgumentException",
                "The Nokia Ringing Tone data is illegal, There is no note in it for playing",
                new Check.Action() {
                    public void run() {
                        new Sound(new byte[0], Sound.FORMAT_TONE);
                    }
                });
        Check.throwsWith("loop -1", "java.lang.IllegalArgumentException", "loop: negative",
                new Check.Action() {
                    public void run() {
                        new Sound(440, 10).play(-1);
                    }
                });
        Check.throwsWith("concurrent count of 2", "java.lang.IllegalArgumentException", "unsupported type.",
                new Check.Action() {
                    public void run() {
                        Sound.getConcurrentSoundCount(2);
                    }
                });
        Check.equal("concurrent WAV sounds", 1, Sound.getConcurrentSoundCount(Sound.FORMAT_WAV));
    }

    /** B plays while A plays: A hears stopped, then uninitialised; B hears playing. */
    private static void preemption() throws Exception {
        Sound a = new Sound(660, 3000);
        Sound b = new Sound(880, 300);
        Sounds aEvents = new Sounds();
        Sounds bEvents = new Sounds();
        a.setSoundListener(aEvents);
        b.setSoundListener(bEvents);
        a.play(1);
        aEvents.await(1);  // A plays (for 3 s)
        b.play(1);
        bEvents.await(2);
        aEvents.await(3);
        Check.equal("A pre-empted", Sound.SOUND_PLAYING + " " + Sound.SOUND_STOPPED + " "
                + Sound.SOUND_UNINITIALIZED, aEvents.heard());
        Check.equal("B played", Sound.SOUND_PLAYING + " " + Sound.SOUND_STOPPED, bEvents.heard());
        Check.equal("A closed", Sound.SOUND_UNINITIALIZED, a.getState());
        a.resume();
        Check.equal("A does not resume", Sound.SOUND_UNINITIALIZED, a.getState());
        a.release();
        a.play(1);
        Check.equal("released A does not play", Sound.SOUND_UNINITIALIZED, a.getState());
        Sound silent = new Sound(0, 500);
        silent.play(1);
        Check.equal("silent tone", Sound.SOUND_STOPPED, silent.getState());
        silent.release();
        b.release();
    }

    private static void gain() {
        Sound s = new Sound(440, 10);
        Check.equal("first gain", 166, s.getGain());
        s.setGain(300);
        Check.equal("gain 300", 255, s.getGain());
        s.setGain(-5);
        Check.equal("gain -5", 0, s.getGain());
        s.release();
        Check.equal("gain after release", 166, s.getGain());
        Check.equal("formats", 2, Sound.getSupportedFormats().length);
    }
}
