package mediatest;

import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.control.MIDIControl;

/**
 * device://midi beside an MP3: flooded with 512 held notes (every key of four channels,
 * quietly, one after the other), or playing a pad under a melody; then the device closed.
 * The MP3 must play on in time (the driver measures it in the mix) and the close must
 * return at once.
 */
final class MidiFlood {
    private MidiFlood() {
    }

    /**
     * midi-pad <mp3>: a string pad held under a melody of eighth notes (125 ms) beside the MP3
     * for its whole length, then the device closed.
     */
    static void pad(String name) throws Exception {
        Player device = Manager.createPlayer(Manager.MIDI_DEVICE_LOCATOR);
        device.prefetch();
        MIDIControl midi = (MIDIControl) device.getControl("MIDIControl");
        midi.shortMidiEvent(0xC0, 48, 0);
        midi.shortMidiEvent(0xC1, 73, 0);
        Recorder r = new Recorder(false);
        Player mp3 = Playback.open(name, r);
        long duration = mp3.getDuration() / 1000;
        long begin = System.currentTimeMillis();
        mp3.start();
        int[] chord = {48, 52, 55, 60};
        for (int i = 0; i < chord.length; i++) {
            midi.shortMidiEvent(0x90, chord[i], 80);
        }
        int[] tune = {72, 74, 76, 77, 79, 77, 76, 74};
        for (int n = 0; System.currentTimeMillis() - begin < duration - 250; n++) {
            midi.shortMidiEvent(0x91, tune[n % tune.length], 90);
            Thread.sleep(125);
            midi.shortMidiEvent(0x81, tune[n % tune.length], 0);
        }
        closeBeside(device, mp3, r, duration, begin);
    }

    /** midi-flood <mp3> */
    static void run(String name) throws Exception {
        Player device = Manager.createPlayer(Manager.MIDI_DEVICE_LOCATOR);
        device.prefetch();
        MIDIControl midi = (MIDIControl) device.getControl("MIDIControl");
        Recorder r = new Recorder(false);
        Player mp3 = Playback.open(name, r);
        long duration = mp3.getDuration() / 1000;
        long begin = System.currentTimeMillis();
        mp3.start();
        Thread.sleep(300);
        // A key every 4 ms, each pressed in a batch of its own.
        for (int channel = 0; channel < 4; channel++) {
            midi.shortMidiEvent(0xB0 | channel, 7, 12);
            for (int key = 0; key < 128; key++) {
                midi.shortMidiEvent(0x90 | channel, key, 40);
                Thread.sleep(4);
            }
        }
        Thread.sleep(1000);
        closeBeside(device, mp3, r, duration, begin);
    }

    /**
     * Closes the device, which must return at once, and waits for the MP3 started at begin.
     * Whether the MP3 kept time is measured in the mix, on the mixer's own clock (the driver):
     * this thread's wall clock stretches with the machine's load.
     */
    private static void closeBeside(Player device, Player mp3, Recorder r, long duration,
            long begin) throws Exception {
        long closing = System.currentTimeMillis();
        device.close();
        long closeTook = System.currentTimeMillis() - closing;
        Check.isTrue("the MP3 ends", r.await("endOfMedia", 1, duration + 10000));
        long elapsed = System.currentTimeMillis() - begin;
        System.out.println("close " + closeTook + " ms, the MP3 of " + duration + " ms ended after "
                + elapsed + " ms");
        Check.isTrue("close returned after " + closeTook + " ms", closeTook < 1000);
        mp3.close();
    }
}
