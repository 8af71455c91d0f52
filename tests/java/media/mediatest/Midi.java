package mediatest;

import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.control.MIDIControl;
import javax.microedition.media.control.RateControl;
import javax.microedition.media.control.TempoControl;
import javax.microedition.media.control.VolumeControl;

/** MIDI players: to the end, at a level, looped, stopped; their controls. */
final class Midi {
    private Midi() {
    }

    /**
     * loops <level>:<loops>[x<starts>]:<file>...: each file to its last end, one after the
     * other; with starts, started that many times, each time once the last has ended.
     */
    static void play(String[] args) throws Exception {
        for (int i = 0; i < args.length; i++) {
            int colon = args[i].indexOf(':');
            int second = args[i].indexOf(':', colon + 1);
            int level = Integer.parseInt(args[i].substring(0, colon));
            String times = args[i].substring(colon + 1, second);
            int x = times.indexOf('x');
            int loops = Integer.parseInt(x < 0 ? times : times.substring(0, x));
            int starts = x < 0 ? 1 : Integer.parseInt(times.substring(x + 1));
            String name = args[i].substring(second + 1);
            Recorder r = new Recorder(false);
            Player p = Playback.open(name, r);
            if (level != 100) {
                ((VolumeControl) p.getControl("VolumeControl")).setLevel(level);
            }
            p.setLoopCount(loops);
            long duration = p.getDuration();
            long begin = System.currentTimeMillis();
            for (int s = 1; s <= starts; s++) {
                p.start();
                Check.isTrue(name + " ends, start " + s,
                        r.await("endOfMedia", s * loops, loops * (duration / 1000 + 10000)));
            }
            long elapsed = System.currentTimeMillis() - begin;
            Thread.sleep(400);
            Check.equal(name + " ends", starts * loops, r.count("endOfMedia"));
            System.out.println("played " + name + " duration=" + duration + " elapsed=" + elapsed
                    + " events=" + r.list().replace(' ', ','));
            p.close();
        }
    }

    /** midi-stop <file>: stopped once past 300 ms, no end of media afterwards; controls. */
    static void stop(String name) throws Exception {
        Recorder r = new Recorder(false);
        final Player p = Playback.open(name, r);
        p.start();
        Playback.awaitMediaTime(p, 300000);
        p.stop();
        long at = p.getMediaTime();
        Check.isTrue("stopped past 300 ms, before the end: " + at,
                at >= 300000 && at < p.getDuration());
        Thread.sleep(Math.max(1000, p.getDuration() / 1000 + 500));
        Check.equal("nothing after stop", "started stopped", r.list());
        Check.equal("media time kept", at, p.getMediaTime());
        Check.equal("seek", 100000, p.setMediaTime(100000));

        final MIDIControl midi = (MIDIControl) p.getControl("MIDIControl");
        Check.isTrue("tempo control", p.getControl("TempoControl") instanceof TempoControl);
        Check.equal("minimum rate", 0, ((RateControl) p.getControl("RateControl")).getMinRate());
        Check.equal("tempo after prefetch", 0, ((TempoControl) p.getControl("TempoControl")).getTempo());
        Check.isTrue("no bank query", !midi.isBankQuerySupported());
        Check.throwsWith("channel 16", "java.lang.IllegalArgumentException", "Midi player error: null",
                new Check.Action() {
                    public void run() {
                        midi.setChannelVolume(16, 100);
                    }
                });
        midi.setChannelVolume(0, 100);
        Check.equal("long event of no bytes", 0, midi.longMidiEvent(new byte[4], 1, 0));
        p.close();

        device();
    }

    /**
     * device://midi: a MIDI player without a file that prefetches and takes events; having
     * no media, a start ends at once.
     */
    private static void device() throws Exception {
        Player device = Manager.createPlayer(Manager.MIDI_DEVICE_LOCATOR);
        device.realize();
        Check.equal("device MIDI controls", 2, device.getControls().length);
        device.prefetch();
        Check.equal("device level", 40, ((VolumeControl) device.getControl("VolumeControl")).setLevel(40));
        MIDIControl midi = (MIDIControl) device.getControl("MIDIControl");
        midi.setProgram(9, -1, 0);
        midi.setChannelVolume(9, 100);
        midi.shortMidiEvent(0x99, 37, 100);
        midi.shortMidiEvent(0x89, 37, 0);
        Check.equal("device long event", -1,
                midi.longMidiEvent(new byte[] {(byte) 0xF0, 0x7E, 0x7F, 0x09, 0x01, (byte) 0xF7}, 0, 6));
        Check.equal("device duration", 0, device.getDuration());
        Recorder r = new Recorder(false);
        device.addPlayerListener(r);
        device.start();
        Check.isTrue("device start ends", r.await("endOfMedia", 1, 2000));
        Check.equal("device events", "started endOfMedia", r.list());
        Check.equal("device state", Player.PREFETCHED, device.getState());
        midi.shortMidiEvent(0x99, 42, 90);
        device.close();
    }
}
