package ends;

import java.io.ByteArrayInputStream;
import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

/** A WAV player played to its end, a MIDI player started, a tone player and a tone; every player closed. */
public final class Media {
    private Media() {
    }

    public static void main(String[] args) throws Exception {
        Player wav = Manager.createPlayer(new ByteArrayInputStream(Sounds.wav(800)), "audio/x-wav");
        final Object ended = new Object();
        final boolean[] done = new boolean[1];
        wav.addPlayerListener(new PlayerListener() {
            public void playerUpdate(Player p, String event, Object data) {
                if (END_OF_MEDIA.equals(event)) {
                    synchronized (ended) {
                        done[0] = true;
                        ended.notifyAll();
                    }
                }
            }
        });
        wav.start();
        synchronized (ended) {
            long limit = System.currentTimeMillis() + 60000;
            while (!done[0] && System.currentTimeMillis() < limit) {
                ended.wait(1000);
            }
        }
        wav.close();
        Player midi = Manager.createPlayer(new ByteArrayInputStream(Sounds.midi()), "audio/midi");
        midi.start();
        midi.close();
        Player tone = Manager.createPlayer(Manager.TONE_DEVICE_LOCATOR);
        tone.realize();
        tone.close();
        Manager.playTone(69, 50, 50);
        System.out.println("wav ended: " + done[0]);
    }
}
