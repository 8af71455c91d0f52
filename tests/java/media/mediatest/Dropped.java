package mediatest;

import java.io.ByteArrayInputStream;
import java.io.DataInputStream;
import javax.microedition.media.Manager;
import javax.microedition.media.Player;

/**
 * Players dropped without close, as a game that makes one per sound effect drops them: they
 * must be collected with their data, threads and native players, and a new player must
 * still play.
 */
final class Dropped {
    private Dropped() {
    }

    /**
     * dropped <wav> <size> <count> <started>: count players of the file made and dropped
     * (created, realized or prefetched in turn), the free heap after a collection compared
     * between the first tenth and the end; then started players dropped while they play, each
     * of which must still reach its end; then a new player played to its end.
     */
    static void run(String name, int size, int count, int started) throws Exception {
        byte[] bytes = new byte[size];
        new DataInputStream(Dropped.class.getResourceAsStream("/" + name)).readFully(bytes);
        long early = 0;
        for (int i = 0; i < count; i++) {
            Player p = Manager.createPlayer(new ByteArrayInputStream(bytes), "audio/x-wav");
            if (i % 3 == 1) {
                p.realize();
            } else if (i % 3 == 2) {
                p.prefetch();
            }
            if (i + 1 == count / 10) {
                early = freeAfterCollection();
            }
        }
        long late = freeAfterCollection();
        System.out.println("free heap after " + count / 10 + " players " + early + ", after "
                + count + " " + late);
        // A leak of the players' data shows as hundreds of kilobytes; the rest is noise.
        Check.isTrue("the free heap fell by " + (early - late) + " bytes", early - late < 200000);

        Recorder ends = new Recorder(false);
        for (int i = 0; i < started; i++) {
            Player p = Manager.createPlayer(new ByteArrayInputStream(bytes), "audio/x-wav");
            p.addPlayerListener(ends);
            p.start();
        }
        System.gc();
        Check.isTrue("the dropped started players reached their ends: " + ends.count("endOfMedia")
                + " of " + started, ends.await("endOfMedia", started, 120000));

        Recorder r = new Recorder(false);
        Player p = Manager.createPlayer(new ByteArrayInputStream(bytes), "audio/x-wav");
        p.addPlayerListener(r);
        p.start();
        Check.isTrue("a new player plays to its end: " + r.list(),
                r.await("endOfMedia", 1, p.getDuration() / 1000 + 30000));
        p.close();
    }

    private static long freeAfterCollection() {
        System.gc();
        System.gc();
        return Runtime.getRuntime().freeMemory();
    }
}
