import java.io.ByteArrayInputStream;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.GameCanvas;
import javax.microedition.lcdui.game.LayerManager;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.control.MIDIControl;
import javax.microedition.midlet.MIDlet;

/**
 * The frame rate of a game loop (20 moving sprites over a filled screen, painted by a
 * LayerManager and flushed, 240 x 320) while sound plays: the property "media.bench" says
 * which: "quiet" (none), "wav" (a 16-bit WAV effect of 0.5 s at 22050 Hz, looping), "midi"
 * (a MIDI tune of chords, looping), "mp3" (the resource /music.mp3, 44100 Hz stereo,
 * looping), "amr" (the resource /voice.amr, looping), "mix" (all four at once) or "device"
 * (device://midi as a metronome plays it: a rim shot every 250 ms, sent from a thread of
 * its own, with a piano note held every other bar). Prints "loop FRAMES MILLISECONDS",
 * then ends.
 */
public class MediaBench extends MIDlet implements Runnable {
    private static final int FRAMES = 15000;

    private Loop loop;

    protected void startApp() {
        if (loop == null) {
            loop = new Loop();
            Display.getDisplay(this).setCurrent(loop);
            new Thread(this).start();
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    public void run() {
        Player[] players = new Player[0];
        try {
            while (!loop.isShown()) {
                Thread.sleep(10);
            }
            String mode = System.getProperty("media.bench");
            Metronome metronome = null;
            if ("device".equals(mode)) {
                Player device = Manager.createPlayer(Manager.MIDI_DEVICE_LOCATOR);
                device.prefetch();
                players = new Player[] {device};
                metronome = new Metronome((MIDIControl) device.getControl("MIDIControl"));
                metronome.start();
            } else {
                players = players(mode);
                for (int i = 0; i < players.length; i++) {
                    players[i].setLoopCount(-1);
                    players[i].start();
                }
            }
            if (players.length > 0) {
                Thread.sleep(300);
            }
            long begin = System.currentTimeMillis();
            loop.frames(FRAMES);
            System.out.println("loop " + FRAMES + " " + (System.currentTimeMillis() - begin));
            if (metronome != null) {
                metronome.finish();
            }
            for (int i = 0; i < players.length; i++) {
                System.out.println("media time " + players[i].getMediaTime());
                players[i].close();
            }
        } catch (Throwable t) {
            t.printStackTrace();
        }
        notifyDestroyed();
    }

    private Player[] players(String mode) throws Exception {
        if ("mix".equals(mode)) {
            return new Player[] {player("wav"), player("mp3"), player("amr"), player("midi")};
        }
        Player player = player(mode);
        return player == null ? new Player[0] : new Player[] {player};
    }

    private Player player(String mode) throws Exception {
        if ("wav".equals(mode)) {
            return Manager.createPlayer(new ByteArrayInputStream(wav()), "audio/x-wav");
        } else if ("midi".equals(mode)) {
            return Manager.createPlayer(new ByteArrayInputStream(midi()), "audio/midi");
        } else if ("mp3".equals(mode)) {
            return Manager.createPlayer(getClass().getResourceAsStream("/music.mp3"), "audio/mpeg");
        } else if ("amr".equals(mode)) {
            return Manager.createPlayer(getClass().getResourceAsStream("/voice.amr"), "audio/amr");
        }
        return null;
    }

    /** Half a second of a falling square-ish tone, 16-bit mono at 22050 Hz. */
    private static byte[] wav() {
        int samples = 11025;
        byte[] file = new byte[44 + 2 * samples];
        String head = "RIFF....WAVEfmt ";
        for (int i = 0; i < 16; i++) {
            file[i] = (byte) head.charAt(i);
        }
        int[] fields = {36 + 2 * samples, 16, 1 | (1 << 16), 22050, 44100, 2 | (16 << 16)};
        int[] at = {4, 16, 20, 24, 28, 32};
        for (int i = 0; i < fields.length; i++) {
            le(file, at[i], fields[i]);
        }
        file[36] = 'd';
        file[37] = 'a';
        file[38] = 't';
        file[39] = 'a';
        le(file, 40, 2 * samples);
        for (int i = 0; i < samples; i++) {
            int period = 20 + i / 200;
            int v = (i % period) < period / 2 ? 8000 : -8000;
            file[44 + 2 * i] = (byte) v;
            file[45 + 2 * i] = (byte) (v >> 8);
        }
        return file;
    }

    private static void le(byte[] b, int at, int v) {
        b[at] = (byte) v;
        b[at + 1] = (byte) (v >> 8);
        b[at + 2] = (byte) (v >> 16);
        b[at + 3] = (byte) (v >> 24);
    }

    /** Eight bars of three-note chords on two channels, at 500 ticks a beat. */
    private static byte[] midi() {
        java.io.ByteArrayOutputStream t = new java.io.ByteArrayOutputStream();
        int[] roots = {60, 65, 67, 60, 57, 62, 67, 60};
        t.write(0);
        t.write(0xC1);
        t.write(48);
        for (int bar = 0; bar < roots.length; bar++) {
            int[] chord = {roots[bar], roots[bar] + 4, roots[bar] + 7};
            for (int i = 0; i < chord.length; i++) {
                t.write(0);
                t.write(0x90 | (i == 0 ? 1 : 0));
                t.write(chord[i] - (i == 0 ? 12 : 0));
                t.write(90);
            }
            for (int i = 0; i < chord.length; i++) {
                if (i == 0) {
                    t.write(0x8F);
                    t.write(0x50);  // 2000 ticks: a bar of four beats
                } else {
                    t.write(0);
                }
                t.write(0x80 | (i == 0 ? 1 : 0));
                t.write(chord[i] - (i == 0 ? 12 : 0));
                t.write(0);
            }
        }
        t.write(0);
        t.write(0xFF);
        t.write(0x2F);
        t.write(0);
        byte[] track = t.toByteArray();
        byte[] file = new byte[22 + track.length];
        byte[] head = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, (byte) 0xF4,
            'M', 'T', 'r', 'k'};
        System.arraycopy(head, 0, file, 0, head.length);
        file[18] = (byte) (track.length >> 24);
        file[19] = (byte) (track.length >> 16);
        file[20] = (byte) (track.length >> 8);
        file[21] = (byte) track.length;
        System.arraycopy(track, 0, file, 22, track.length);
        return file;
    }

    /** A rim shot every 250 ms; a piano C held for the first two beats of every other bar. */
    private static final class Metronome extends Thread {
        private final MIDIControl midi;
        private volatile boolean done;

        Metronome(MIDIControl midi) {
            this.midi = midi;
        }

        void finish() throws InterruptedException {
            done = true;
            join();
        }

        public void run() {
            try {
                for (int beat = 0; !done; beat++) {
                    midi.shortMidiEvent(0x99, 37, 100);
                    if (beat % 8 == 0) {
                        midi.shortMidiEvent(0x90, 60, 90);
                    } else if (beat % 8 == 2) {
                        midi.shortMidiEvent(0x80, 60, 0);
                    }
                    Thread.sleep(250);
                }
            } catch (InterruptedException e) {
                // ends
            }
        }
    }

    private static final class Loop extends GameCanvas {
        private final Sprite[] sprites = new Sprite[20];
        private final LayerManager layers = new LayerManager();
        private final Graphics g;

        Loop() {
            super(true);
            Image frame = Image.createImage(16, 16);
            Graphics fg = frame.getGraphics();
            fg.setColor(0xffcc00);
            fg.fillArc(0, 0, 16, 16, 0, 360);
            for (int i = 0; i < sprites.length; i++) {
                sprites[i] = new Sprite(frame);
                sprites[i].setPosition((i * 37) % 224, (i * 53) % 304);
                layers.append(sprites[i]);
            }
            g = getGraphics();
        }

        void frames(int n) {
            for (int f = 0; f < n; f++) {
                g.setColor(0x102040);
                g.fillRect(0, 0, getWidth(), getHeight());
                for (int i = 0; i < sprites.length; i++) {
                    sprites[i].move((i % 5) - 2, (i % 3) - 1);
                    if (sprites[i].getX() < 0 || sprites[i].getX() > 224) {
                        sprites[i].setPosition(112, sprites[i].getY());
                    }
                    if (sprites[i].getY() < 0 || sprites[i].getY() > 304) {
                        sprites[i].setPosition(sprites[i].getX(), 160);
                    }
                }
                layers.paint(g, 0, 0);
                flushGraphics();
            }
        }
    }
}
