package ends;

import java.io.ByteArrayInputStream;
import javax.microedition.media.Manager;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;

/** A MIDI player whose prefetch fails (no instrument patches) is dropped without a close. */
public final class FailedPrefetch {
    private FailedPrefetch() {
    }

    public static void main(String[] args) throws Exception {
        Player midi = Manager.createPlayer(new ByteArrayInputStream(Sounds.midi()), "audio/midi");
        try {
            midi.prefetch();
            System.out.println("prefetched");
        } catch (MediaException e) {
            System.out.println("prefetch failed");
        }
    }
}
