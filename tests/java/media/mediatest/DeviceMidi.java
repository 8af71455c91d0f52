package mediatest;

import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.control.MIDIControl;
import javax.microedition.media.control.VolumeControl;

/**
 * device://midi played as a metronome suite plays it: a rim shot on the drum channel every
 * beat, a held piano note at a channel volume, a program change, the last beat at half the
 * player's level. Every event sent is printed ("event <ms> <status> <data1> <data2>", the
 * milliseconds since the first) so the driver can render the same events from a file.
 */
final class DeviceMidi {
    private static final int BEAT_MS = 250;
    private static long first = -1;
    private static MIDIControl midi;

    private DeviceMidi() {
    }

    private static void send(int status, int data1, int data2) {
        long now = System.currentTimeMillis();
        if (first < 0) {
            first = now;
        }
        midi.shortMidiEvent(status, data1, data2);
        System.out.println("event " + (now - first) + " " + status + " " + data1 + " " + data2);
    }

    private static void sleepUntil(long at) throws InterruptedException {
        long left = at - (System.currentTimeMillis() - first);
        if (left > 0) {
            Thread.sleep(left);
        }
    }

    static void run() throws Exception {
        Player device = Manager.createPlayer(Manager.MIDI_DEVICE_LOCATOR);
        device.prefetch();
        midi = (MIDIControl) device.getControl("MIDIControl");
        VolumeControl volume = (VolumeControl) device.getControl("VolumeControl");
        Check.equal("volume before any set", 100, midi.getChannelVolume(0));
        midi.setChannelVolume(0, 64);
        Check.equal("volume read back", 64, midi.getChannelVolume(0));
        Check.equal("other channels keep theirs", 100, midi.getChannelVolume(1));
        Thread.sleep(300);

        // Twelve beats; a piano A4 held from the fifth to the seventh.
        for (int beat = 0; beat < 12; beat++) {
            sleepUntil(beat * BEAT_MS);
            if (beat == 11) {
                volume.setLevel(50);
            }
            send(0x99, 37, 100);
            sleepUntil(beat * BEAT_MS + 40);
            send(0x89, 37, 0);
            if (beat == 4) {
                send(0xC0, 0, 0);
                send(0x90, 69, 100);
            } else if (beat == 7) {
                send(0x80, 69, 0);
            }
        }
        Thread.sleep(1200);
        device.close();
    }
}
