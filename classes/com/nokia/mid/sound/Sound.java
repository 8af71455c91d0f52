package com.nokia.mid.sound;

import com.vorx.nokia.MidiFileWriter;
import com.vorx.nokia.NokiaPlayerListener;
import com.vorx.nokia.NokiaToneToMidi;
import java.io.ByteArrayInputStream;
import javax.microedition.media.Manager;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;
import javax.microedition.media.control.VolumeControl;

/**
 * A tone, a ringing tone, or WAV or MIDI data, played through the media API. At most one
 * sound plays at a time: starting one ends the one that played before.
 */
public class Sound {
    public static final int SOUND_PLAYING = 0;
    public static final int SOUND_STOPPED = 1;
    public static final int SOUND_UNINITIALIZED = 3;
    public static final int FORMAT_TONE = 1;
    public static final int FORMAT_WAV = 5;

    private static final int DEFAULT_GAIN = 166;
    private static final int[] FORMATS = {FORMAT_TONE, FORMAT_WAV};
    private static final Object lock = new Object();
    private static Player current;

    private byte[] data;
    private String contentType;
    private int format;
    private boolean initialised;
    private boolean silent;
    private int loopCount = 1;
    private Player player;
    private final NokiaPlayerListener events = new NokiaPlayerListener();
    private final NokiaToneToMidi converter = new NokiaToneToMidi();
    private int gain = DEFAULT_GAIN;

    public Sound(byte[] data, int type) {
        setData(data, type);
    }

    public Sound(int freq, long duration) {
        if (duration <= 0) {
            throw new IllegalArgumentException("duration: negative or zero.");
        }
        if (freq < 0) {
            throw new IllegalArgumentException("freq: not in given range");
        }
        setTone(freq, duration);
    }

    public void init(byte[] data, int type) {
        release();
        player = null;
        setData(data, type);
    }

    public void init(int freq, long duration) {
        release();
        player = null;
        if (duration <= 0) {
            throw new IllegalArgumentException("duration: negative or zero");
        }
        if (freq < 0) {
            throw new IllegalArgumentException("freq: not in given range");
        }
        setTone(freq, duration);
    }

    public int getState() {
        Player p = player;
        if (p == null) {
            return initialised ? SOUND_STOPPED : SOUND_UNINITIALIZED;
        }
        synchronized (lock) {
            switch (p.getState()) {
                case Player.CLOSED:
                    return SOUND_UNINITIALIZED;
                case Player.STARTED:
                    return SOUND_PLAYING;
                default:
                    return SOUND_STOPPED;
            }
        }
    }

    public void play(int loop) {
        loopCount = loop;
        if (loop < 0) {
            throw new IllegalArgumentException("loop: negative");
        }
        if (loop >= 255 || !initialised) {
            return;
        }
        synchronized (lock) {
            if (player != null) {
                if (events.hasSoundListener() && player.getState() == Player.STARTED) {
                    events.sendEventToListener(SOUND_STOPPED);
                }
                events.rejectSoundListener();
                if (player.getState() != Player.CLOSED) {
                    player.removePlayerListener(events);
                    player.close();
                }
            }
            try {
                Player p = Manager.createPlayer(new ByteArrayInputStream(data), contentType);
                player = p;
                if (events.hasSoundListener()) {
                    p.addPlayerListener(events);
                }
                p.realize();
                events.resetSoundListener();
                p.setLoopCount(loop == 0 ? 0x7FFFFFFF : loop);
                VolumeControl volume = (VolumeControl) p.getControl("VolumeControl");
                if (volume != null) {
                    volume.setLevel(gain * 100 / 255);
                }
                makeCurrent(p);
                if (!silent) {
                    p.start();
                }
            } catch (Exception e) {
                throw new IllegalArgumentException("The sound values/data is illegal or corrupt");
            }
        }
    }

    public void stop() {
        Player p = player;
        if (p == null) {
            return;
        }
        synchronized (lock) {
            try {
                if (p.getState() != Player.CLOSED) {
                    p.stop();
                    if (current == p) {
                        current = null;
                    }
                }
            } catch (Exception e) {
                // a sound that cannot stop is left as it is
            }
        }
    }

    public void resume() {
        Player p = player;
        if (p == null) {
            return;
        }
        synchronized (lock) {
            try {
                int state = p.getState();
                if (state == Player.CLOSED || state == Player.STARTED) {
                    return;
                }
                if (format == FORMAT_TONE) {
                    play(loopCount);
                } else {
                    makeCurrent(p);
                    if (!silent) {
                        p.start();
                    }
                }
            } catch (Exception e) {
                // nothing to resume
            }
        }
    }

    public void release() {
        gain = DEFAULT_GAIN;
        if (!initialised) {
            return;
        }
        initialised = false;
        synchronized (lock) {
            try {
                Player p = player;
                if (p == null) {
                    events.sendEventToListener(SOUND_UNINITIALIZED);
                    return;
                }
                if (p.getState() != Player.CLOSED) {
                    p.removePlayerListener(events);
                    events.rejectSoundListener();
                    p.stop();
                    p.close();
                }
                events.sendEventToListener(SOUND_UNINITIALIZED);
                if (current == p) {
                    current = null;
                }
            } catch (Exception e) {
                // released as far as it went
            }
        }
    }

    public void setGain(int gain) {
        this.gain = Math.max(0, Math.min(255, gain));
    }

    public int getGain() {
        return gain;
    }

    public static int getConcurrentSoundCount(int type) {
        if (type != FORMAT_TONE && type != FORMAT_WAV) {
            throw new IllegalArgumentException("unsupported type.");
        }
        return 1;
    }

    public static int[] getSupportedFormats() {
        int[] formats = new int[FORMATS.length];
        System.arraycopy(FORMATS, 0, formats, 0, FORMATS.length);
        return formats;
    }

    public void setSoundListener(SoundListener listener) {
        events.setSoundListener(this, listener);
        synchronized (lock) {
            Player p = player;
            if (p != null && p.getState() != Player.CLOSED) {
                p.removePlayerListener(events);
                p.addPlayerListener(events);
            }
        }
    }

    private void setData(byte[] bytes, int type) {
        if (bytes == null) {
            throw new NullPointerException("the data is null.");
        }
        if (type == FORMAT_TONE) {
            data = converter.convertToMidi(bytes);
            contentType = "audio/midi";
        } else if (type == FORMAT_WAV) {
            byte[] copy = new byte[bytes.length];
            System.arraycopy(bytes, 0, copy, 0, bytes.length);
            if (startsWith(copy, "RIFF")) {
                contentType = "audio/x-wav";
            } else if (startsWith(copy, "MThd")) {
                contentType = "audio/midi";
            } else {
                throw new IllegalArgumentException("error data.");
            }
            data = copy;
        } else {
            throw new IllegalArgumentException("unsupported type.");
        }
        silent = false;
        format = type;
        initialised = true;
    }

    private static boolean startsWith(byte[] bytes, String magic) {
        if (bytes.length < 4) {
            return false;
        }
        for (int i = 0; i < 4; i++) {
            if (bytes[i] != magic.charAt(i)) {
                return false;
            }
        }
        return true;
    }

    private void setTone(int freq, long duration) {
        silent = freq == 0;
        contentType = "audio/midi";
        format = FORMAT_TONE;
        MidiFileWriter writer = new MidiFileWriter();
        writer.setTrackCount(1);
        writer.addControlChange(0, 7, 127);
        writer.addProgramChange(0, 75);
        writer.addNote(0, MidiFileWriter.noteForFrequency(freq), 64,
                (int) Math.min(duration, 0x0FFFFFFFL));
        data = writer.toByteArray();
        initialised = true;
    }

    private static void makeCurrent(Player p) {
        Player previous = current;
        if (previous != null && previous != p) {
            try {
                if (previous.getState() == Player.STARTED) {
                    previous.stop();
                }
                if (previous.getState() != Player.CLOSED) {
                    previous.close();
                }
            } catch (MediaException e) {
                // the new sound plays all the same
            }
        }
        current = p;
    }
}
