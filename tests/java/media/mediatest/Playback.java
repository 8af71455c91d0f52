package mediatest;

import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import java.io.InputStream;
import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.control.ToneControl;
import javax.microedition.media.control.VolumeControl;

/** Plays files and tones into the sink; the driver compares what the sink received. */
final class Playback {
    private Playback() {
    }

    /**
     * A player of a resource of the JAR, given as a stream with the type its ending names;
     * a name with a scheme is a locator.
     */
    static Player create(String name) throws Exception {
        if (name.indexOf(':') > 0) {
            return Manager.createPlayer(name);
        }
        InputStream in = Playback.class.getResourceAsStream("/" + name);
        if (in == null) {
            throw new Exception("no resource " + name);
        }
        return Manager.createPlayer(in, typeOf(name));
    }

    static String typeOf(String name) {
        if (name.endsWith(".mid")) {
            return "audio/midi";
        } else if (name.endsWith(".mp3")) {
            return "audio/mpeg";
        } else if (name.endsWith(".amr")) {
            return "audio/amr";
        }
        return "audio/x-wav";
    }

    static Player open(String name, Recorder recorder) throws Exception {
        Player player = create(name);
        player.addPlayerListener(recorder);
        player.realize();
        return player;
    }

    /**
     * realize-ticking <file> <times> <size>: the file, read beforehand, realized that many times beside
     * a ticking thread; each realize's time and the longest tick gap over it are printed, and
     * the duration.
     */
    static void realizeTicking(String name, int times, int size) throws Exception {
        byte[] bytes = new byte[size];
        new DataInputStream(Playback.class.getResourceAsStream("/" + name)).readFully(bytes);
        Ticker ticker = Ticker.begin();
        try {
            for (int i = 0; i < times; i++) {
                // The last player's memory is collected outside the measure.
                System.gc();
                ticker.lap();
                long begin = System.currentTimeMillis();
                Player player = Manager.createPlayer(new ByteArrayInputStream(bytes), typeOf(name));
                player.realize();
                long took = System.currentTimeMillis() - begin;
                long gap = ticker.lap();
                System.out.println("realized " + name + " in " + took + " ms, longest tick gap "
                        + gap + " ms, duration=" + player.getDuration());
                player.prefetch();
                player.close();
            }
        } finally {
            ticker.end();
        }
    }

    /**
     * Waits until a started player's media time has reached the time (microseconds), or it
     * has stopped; what was played decides, however late this thread runs.
     */
    static void awaitMediaTime(Player player, long time) throws InterruptedException {
        while (player.getMediaTime() < time && player.getState() == Player.STARTED) {
            Thread.sleep(5);
        }
    }

    /** play <level> <file>...: each file to its end, one after the other, at the level. */
    static void play(String[] args) throws Exception {
        int level = Integer.parseInt(args[0]);
        for (int i = 1; i < args.length; i++) {
            Recorder recorder = new Recorder(false);
            Player player = open(args[i], recorder);
            if (level != 100) {
                VolumeControl volume = (VolumeControl) player.getControl("VolumeControl");
                Check.equal(args[i] + " level", level, volume.setLevel(level));
            }
            long duration = player.getDuration();
            long begin = System.currentTimeMillis();
            player.start();
            Check.isTrue(args[i] + " ends", recorder.await("endOfMedia", 1, duration / 1000 + 10000));
            long elapsed = System.currentTimeMillis() - begin;
            Thread.sleep(300);
            Check.equal(args[i] + " events", level != 100 ? "volumeChanged started endOfMedia"
                    : "started endOfMedia", recorder.list());
            System.out.println("played " + args[i] + " duration=" + duration + " elapsed=" + elapsed);
            player.close();
        }
    }

    /** mix <file>...: all at once. */
    static void mix(String[] args) throws Exception {
        Recorder[] recorders = new Recorder[args.length];
        Player[] players = new Player[args.length];
        for (int i = 0; i < args.length; i++) {
            recorders[i] = new Recorder(false);
            players[i] = open(args[i], recorders[i]);
            players[i].prefetch();
        }
        for (int i = 0; i < args.length; i++) {
            players[i].start();
        }
        for (int i = 0; i < args.length; i++) {
            Check.isTrue(args[i] + " ends", recorders[i].await("endOfMedia", 1, 15000));
        }
        for (int i = 0; i < args.length; i++) {
            players[i].close();
        }
    }

    /** A tone by Manager.playTone, then a sequence through a tone player. */
    static void tones() throws Exception {
        Manager.playTone(60, 1000, 100);
        Thread.sleep(2000);
        Player player = Manager.createPlayer(Manager.TONE_DEVICE_LOCATOR);
        Recorder recorder = new Recorder(false);
        player.addPlayerListener(recorder);
        player.realize();
        ToneControl tone = (ToneControl) player.getControl("ToneControl");
        tone.setSequence(sequence());
        // 1500 ms as 11025 Hz frames, in whole milliseconds
        Check.equal("sequence duration", 1499000, player.getDuration());
        player.start();
        Check.isTrue("sequence ends", recorder.await("endOfMedia", 1, 10000));
        Thread.sleep(300);
        Check.equal("sequence events", "started endOfMedia", recorder.list());
        player.close();
    }

    /**
     * Tempo 30 x 4 = 120 beats a minute at resolution 64: 16 units are 500 ms. A block of two
     * eighths played twice, a repeated note at a lower volume, a rest: 1500 ms in all.
     */
    static byte[] sequence() {
        return new byte[] {
            ToneControl.VERSION, 1, ToneControl.TEMPO, 30, ToneControl.RESOLUTION, 64,
            ToneControl.BLOCK_START, 0, 67, 8, 64, 8, ToneControl.BLOCK_END, 0,
            ToneControl.PLAY_BLOCK, 0,
            ToneControl.SET_VOLUME, 40, ToneControl.REPEAT, 2, 72, 4,
            ToneControl.SILENCE, 8,
            ToneControl.SET_VOLUME, 100, ToneControl.PLAY_BLOCK, 0,
        };
    }
}
