package mediatest;

import java.io.ByteArrayInputStream;
import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.control.ToneControl;

/** What the API refuses, with its exceptions and texts, and the tables it answers. */
final class Errors {
    private Errors() {
    }

    static void run(String truncated) throws Exception {
        unsupported();
        wavHeaders();
        truncatedData(truncated);
        toneSequences();
        validSequences();
        tones();
        tables();
    }

    private static void unsupported() {
        Check.throwsWith("unknown type", "javax.microedition.media.MediaException",
                "type: unsupported", new Check.Action() {
                    public void run() throws Exception {
                        Manager.createPlayer(new ByteArrayInputStream(new byte[4]), "audio/foo");
                    }
                });
        Check.throwsWith("capture type", "javax.microedition.media.MediaException",
                "type: unsupported", new Check.Action() {
                    public void run() throws Exception {
                        Manager.createPlayer(new ByteArrayInputStream(new byte[4]),
                                "video/vnd.brevanic.capture");
                    }
                });
        Check.throwsWith("null stream", "java.lang.IllegalArgumentException", "stream: null",
                new Check.Action() {
                    public void run() throws Exception {
                        Manager.createPlayer(null, "audio/x-wav");
                    }
                });
        Check.throwsWith("rtsp locator", "javax.microedition.media.MediaException",
                "locator: Unsupported type 'rtsp://host/a.wav'", new Check.Action() {
                    public void run() throws Exception {
                        Manager.createPlayer("rtsp://host/a.wav");
                    }
                });
        Check.throwsWith("capture locator", "javax.microedition.media.MediaException",
                "locator: Unsupported type 'capture://audio'", new Check.Action() {
                    public void run() throws Exception {
                        Manager.createPlayer("capture://audio");
                    }
                });
        Check.throwsWith("m4a file", "javax.microedition.media.MediaException",
                "locator: Unsupported type 'file:///A.M4A'", new Check.Action() {
                    public void run() throws Exception {
                        Manager.createPlayer("file:///A.M4A");
                    }
                });
    }

    // A RIFF file of the chunks given, each as id and body.
    private static byte[] riff(String form, Object[] chunks) {
        java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
        int size = 4;
        for (int i = 0; i < chunks.length; i += 2) {
            size += 8 + ((byte[]) chunks[i + 1]).length;
        }
        out.write('R');
        out.write('I');
        out.write('F');
        out.write('F');
        le(out, size, 4);
        ascii(out, form);
        for (int i = 0; i < chunks.length; i += 2) {
            byte[] body = (byte[]) chunks[i + 1];
            ascii(out, (String) chunks[i]);
            le(out, body.length, 4);
            out.write(body, 0, body.length);
        }
        return out.toByteArray();
    }

    private static void le(java.io.ByteArrayOutputStream out, int value, int bytes) {
        for (int i = 0; i < bytes; i++) {
            out.write(value >> (8 * i));
        }
    }

    private static void ascii(java.io.ByteArrayOutputStream out, String text) {
        for (int i = 0; i < text.length(); i++) {
            out.write(text.charAt(i));
        }
    }

    private static byte[] fmt(int tag, int channels, int rate, int bits, int length) {
        java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
        le(out, tag, 2);
        le(out, channels, 2);
        le(out, rate, 4);
        le(out, rate * channels * bits / 8, 4);
        le(out, channels * bits / 8, 2);
        le(out, bits, 2);
        byte[] bytes = out.toByteArray();
        byte[] sized = new byte[length];
        System.arraycopy(bytes, 0, sized, 0, Math.min(length, bytes.length));
        return sized;
    }

    private static void realizeFails(String what, final byte[] file, String message) {
        Check.throwsWith(what, "javax.microedition.media.MediaException", "Media format Error: " + message,
                new Check.Action() {
                    public void run() throws Exception {
                        Manager.createPlayer(new ByteArrayInputStream(file), "AUDIO/X-WAV").realize();
                    }
                });
    }

    private static void wavHeaders() {
        byte[] data = new byte[100];
        byte[] pcm = fmt(1, 1, 8000, 16, 16);
        realizeFails("not RIFF", "RIFXxxxxWAVE".getBytes(), "expected RIFF header");
        realizeFails("not WAVE", riff("AVI ", new Object[] {"fmt ", pcm}), "expected WAVE header");
        realizeFails("data first", riff("WAVE", new Object[] {"data", data, "fmt ", pcm}),
                "no format chunk before the data chunk");
        realizeFails("two formats", riff("WAVE", new Object[] {"fmt ", pcm, "fmt ", pcm, "data", data}),
                "only one format chunk allowed");
        realizeFails("short format", riff("WAVE", new Object[] {"fmt ", fmt(1, 1, 8000, 16, 14), "data", data}),
                "malformed format chunk");
        realizeFails("no data", riff("WAVE", new Object[] {"fmt ", pcm}),
                "no wav format and/or data in wav file");
        realizeFails("a-law", riff("WAVE", new Object[] {"fmt ", fmt(6, 1, 8000, 8, 16), "data", data}),
                "unsupported wav format 6");
        realizeFails("no channels", riff("WAVE", new Object[] {"fmt ", fmt(1, 0, 8000, 16, 16), "data", data}),
                "unsupported wav format 0 channels, 16 bits, 8000 Hz");
        byte[] past = riff("WAVE", new Object[] {"fmt ", pcm, "junk", new byte[8], "data", data});
        past[4 + 4 + 4 + 8 + 16 + 4] = (byte) 200;
        realizeFails("chunk past the end", past, "chunk extends past file end");
    }

    /** A file whose data chunk declares more than the file holds plays what it holds, once. */
    private static void truncatedData(String name) throws Exception {
        Recorder r = new Recorder(false);
        Player p = Playback.open(name, r);
        p.start();
        Check.isTrue("truncated data ends", r.await("endOfMedia", 1, 5000));
        Thread.sleep(300);
        Check.equal("truncated data events", "started endOfMedia", r.list());
        p.close();
    }

    /**
     * A sequence refused with the same text through ToneControl.setSequence (its
     * IllegalArgumentException) and from a stream of the tone type (realize's MediaException).
     */
    private static void sequenceFails(String what, final byte[] sequence, String message) {
        Check.throwsWith(what, "java.lang.IllegalArgumentException", "Media format Error: " + message,
                new Check.Action() {
                    public void run() throws Exception {
                        Player p = Manager.createPlayer(Manager.TONE_DEVICE_LOCATOR);
                        p.realize();
                        ((ToneControl) p.getControl("ToneControl")).setSequence(sequence);
                    }
                });
        Check.throwsWith(what + " from a stream", "javax.microedition.media.MediaException",
                "Media format Error: " + message, new Check.Action() {
                    public void run() throws Exception {
                        Manager.createPlayer(new ByteArrayInputStream(sequence),
                                "audio/x-tone-seq").realize();
                    }
                });
    }

    /** A sequence's duration through ToneControl.setSequence and from a stream. */
    private static long[] durations(byte[] sequence) throws Exception {
        Player control = Manager.createPlayer(Manager.TONE_DEVICE_LOCATOR);
        control.realize();
        ((ToneControl) control.getControl("ToneControl")).setSequence(sequence);
        Player stream = Manager.createPlayer(new ByteArrayInputStream(sequence), "audio/x-tone-seq");
        stream.realize();
        long[] both = {control.getDuration(), stream.getDuration()};
        control.close();
        stream.close();
        return both;
    }

    /** Valid sequences play alike both ways: one parser, one duration. */
    private static void validSequences() throws Exception {
        final byte v = ToneControl.VERSION;
        final byte t = ToneControl.TEMPO;
        final byte r = ToneControl.RESOLUTION;
        final byte s = ToneControl.SILENCE;
        final byte start = ToneControl.BLOCK_START;
        final byte end = ToneControl.BLOCK_END;
        final byte play = ToneControl.PLAY_BLOCK;
        final byte repeat = ToneControl.REPEAT;
        final byte volume = ToneControl.SET_VOLUME;
        byte[][] valid = {
            {v, 1},
            {v, 1, 60, 8},
            {v, 1, t, 30, r, 64, 60, 16},
            {v, 1, t, 5, 60, 1},
            {v, 1, t, 127, r, 1, 127, 127},
            {v, 1, r, 127, 0, 127, s, 127},
            {v, 1, volume, 0, 60, 8, volume, 100, 62, 8},
            {v, 1, repeat, 2, 60, 8, repeat, 127, s, 1},
            {v, 1, start, 0, 60, 8, 62, 8, end, 0, play, 0, play, 0},
            {v, 1, start, 127, repeat, 3, 64, 4, end, 127, play, 127, 65, 16},
            {v, 1, t, 30, start, 1, 60, 8, end, 1, start, 2, play, 1, 67, 8, end, 2, play, 2},
        };
        for (int i = 0; i < valid.length; i++) {
            long[] both = durations(valid[i]);
            Check.equal("sequence " + i + ": same duration both ways", both[0], both[1]);
        }
        Check.equal("a quarter at 120 from a stream", 499000, durations(valid[2])[1]);
        Recorder events = new Recorder(false);
        Player p = Manager.createPlayer(new ByteArrayInputStream(valid[1]), "audio/x-tone-seq");
        p.addPlayerListener(events);
        p.start();
        Check.isTrue("a sequence from a stream plays to its end", events.await("endOfMedia", 1, 5000));
        p.close();
    }

    private static void toneSequences() throws Exception {
        final byte v = ToneControl.VERSION;
        sequenceFails("empty", new byte[0], "sequence truncated");
        sequenceFails("no version", new byte[] {60, 8}, "VERSION expected");
        sequenceFails("version 2", new byte[] {v, 2}, "invalid version number (2)");
        sequenceFails("tempo 4", new byte[] {v, 1, ToneControl.TEMPO, 4}, "invalid tempo modifier (4)");
        sequenceFails("resolution 0", new byte[] {v, 1, ToneControl.RESOLUTION, 0},
                "invalid resolution unit (0)");
        sequenceFails("truncated event", new byte[] {v, 1, 60, 8, 62}, "sequence truncated");
        sequenceFails("duration 0", new byte[] {v, 1, 60, 0}, "invalid duration (0)");
        sequenceFails("repeat of a command", new byte[] {v, 1, ToneControl.REPEAT, 2,
                ToneControl.SET_VOLUME, 50}, "invalid repeat of non-note command");
        sequenceFails("repeat at the end", new byte[] {v, 1, ToneControl.REPEAT, 2},
                "sequence end with repeat");
        sequenceFails("volume 101", new byte[] {v, 1, ToneControl.SET_VOLUME, 101}, "invalid volume (101)");
        sequenceFails("undefined block", new byte[] {v, 1, ToneControl.PLAY_BLOCK, 3},
                "invalid block play request");
        sequenceFails("block redefined", new byte[] {v, 1, ToneControl.BLOCK_START, 1, 60, 8,
                ToneControl.BLOCK_END, 1, ToneControl.BLOCK_START, 1, 60, 8, ToneControl.BLOCK_END, 1},
                "invalid block redefinition");
        sequenceFails("nested block", new byte[] {v, 1, ToneControl.BLOCK_START, 1,
                ToneControl.BLOCK_START, 2}, "invalid nested block definition");
        sequenceFails("block not ended", new byte[] {v, 1, ToneControl.BLOCK_START, 1, 60, 8},
                "invalid block definition not ended");
        sequenceFails("end of another block", new byte[] {v, 1, ToneControl.BLOCK_START, 1, 60, 8,
                ToneControl.BLOCK_END, 2}, "invalid block end of wrong block");
        sequenceFails("end outside a block", new byte[] {v, 1, ToneControl.BLOCK_END, 1},
                "invalid block end not in block");
        sequenceFails("tempo in the body", new byte[] {v, 1, 60, 8, ToneControl.TEMPO, 30},
                "invalid command");

        Player p = Manager.createPlayer(Manager.TONE_DEVICE_LOCATOR);
        p.realize();
        ((ToneControl) p.getControl("ToneControl")).setSequence(new byte[] {v, 1});
        Check.equal("empty sequence", 0, p.getDuration());
        ((ToneControl) p.getControl("ToneControl")).setSequence(new byte[] {v, 1,
                ToneControl.TEMPO, 30, ToneControl.RESOLUTION, 64, 60, 16});
        Check.equal("a quarter at 120", 499000, p.getDuration());
        p.close();

        Recorder r = new Recorder(true);
        Player none = Manager.createPlayer(Manager.TONE_DEVICE_LOCATOR);
        none.addPlayerListener(r);
        none.start();
        Thread.sleep(300);
        Check.equal("tone player without sequence", "started=0 endOfMedia=0", r.list());
        Check.equal("without sequence stays prefetched", Player.PREFETCHED, none.getState());
        none.close();
    }

    private static void tones() {
        Check.throwsWith("note 128", "java.lang.IllegalArgumentException", "invalid note (128)",
                new Check.Action() {
                    public void run() throws Exception {
                        Manager.playTone(128, 100, 50);
                    }
                });
        Check.throwsWith("duration 0", "java.lang.IllegalArgumentException", "invalid duration (0)",
                new Check.Action() {
                    public void run() throws Exception {
                        Manager.playTone(60, 0, 50);
                    }
                });
    }

    private static String join(String[] items) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < items.length; i++) {
            b.append(i == 0 ? "" : " ").append(items[i]);
        }
        return b.toString();
    }

    private static void tables() {
        Check.equal("types", "audio/x-tone-seq audio/midi audio/x-midi audio/sp-midi audio/x-wav"
                + " audio/amr audio/mpeg audio/mp3 audio/mpeg3", join(Manager.getSupportedContentTypes(null)));
        Check.equal("http types", "audio/x-tone-seq audio/midi audio/x-midi audio/sp-midi audio/x-wav"
                + " audio/amr audio/mpeg audio/mp3 audio/mpeg3", join(Manager.getSupportedContentTypes("http")));
        Check.equal("device types", "audio/x-tone-seq audio/midi",
                join(Manager.getSupportedContentTypes("device")));
        Check.equal("wav protocols", "http https file", join(Manager.getSupportedProtocols("audio/x-wav")));
        Check.equal("midi protocols", "http https file device",
                join(Manager.getSupportedProtocols("audio/midi")));
        Check.equal("mpeg protocols", "http https file", join(Manager.getSupportedProtocols("audio/mpeg")));
        Check.equal("amr protocols", "http https file", join(Manager.getSupportedProtocols("AUDIO/AMR")));
        Check.equal("png protocols", "", join(Manager.getSupportedProtocols("image/png")));
    }
}
