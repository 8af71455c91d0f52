package mediatest;

import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

/**
 * Player listeners as a hostile MIDlet writes them, on players that play: one that blocks
 * holds up only its own player (a second player hears all its events meanwhile, its native
 * end of media included), and hears its later events in order once it returns. One that
 * throws goes on hearing; one that closes its own player inside its call hears "closed" after
 * it; players made and closed by the hundred leave no thread behind. (midp.LanesTest has a
 * second MIDlet's player beside a blocked one.)
 */
final class Listeners {
    private Listeners() {
    }

    /** Records like a Recorder; blocks in its first call until opened. */
    private static final class Blocker extends Recorder {
        private boolean shut = true;

        Blocker() {
            super(false);
        }

        public void playerUpdate(Player player, String event, Object data) {
            super.playerUpdate(player, event, data);
            synchronized (this) {
                while (shut) {
                    try {
                        wait();
                    } catch (InterruptedException e) {
                        // waits on
                    }
                }
            }
        }

        synchronized void open() {
            shut = false;
            notifyAll();
        }
    }

    static void run(String name) throws Exception {
        blockedBesideOthers(name);
        throwingAndClosing();
        madeAndClosed();
    }

    private static void blockedBesideOthers(String name) throws Exception {
        Blocker blocker = new Blocker();
        Player stuck = Playback.open(name, blocker);
        try {
            stuck.start();
            Check.isTrue("the blocking listener was called", blocker.await("started", 1, 20000));
            Recorder beside = new Recorder(false);
            Player second = Playback.open(name, beside);
            second.start();
            Check.isTrue("a second player's end beside a blocked listener",
                    beside.await("endOfMedia", 1, 20000));
            second.close();
            Check.isTrue("a second player's close beside a blocked listener",
                    beside.await("closed", 1, 20000));
            Check.equal("a second player's events", "started endOfMedia closed", beside.list());

            Check.equal("the blocked listener's events meanwhile", "started", blocker.list());
        } finally {
            blocker.open();
        }
        Check.isTrue("the blocked player's end once its listener returned",
                blocker.await("endOfMedia", 1, 20000));
        stuck.close();
        Check.isTrue("the blocked player's close", blocker.await("closed", 1, 20000));
        Check.equal("the blocked player's events, in order", "started endOfMedia closed", blocker.list());
    }

    private static void throwingAndClosing() throws Exception {
        final int[] thrown = new int[1];
        Player throwing = Manager.createPlayer(Manager.TONE_DEVICE_LOCATOR);
        throwing.addPlayerListener(new PlayerListener() {
            public void playerUpdate(Player player, String event, Object data) {
                synchronized (thrown) {
                    thrown[0]++;
                    thrown.notifyAll();
                }
                throw new RuntimeException("a listener that fails");
            }
        });
        throwing.start();
        throwing.close();
        synchronized (thrown) {
            long end = System.currentTimeMillis() + 20000;
            while (thrown[0] < 3 && System.currentTimeMillis() < end) {
                thrown.wait(500);
            }
        }
        Check.equal("events of a listener that throws (started, endOfMedia, closed)", 3, thrown[0]);

        Recorder closing = new Recorder(false) {
            public void playerUpdate(Player player, String event, Object data) {
                super.playerUpdate(player, event, data);
                if (event.equals(STARTED)) {
                    player.close();
                }
            }
        };
        Player closed = Manager.createPlayer(Manager.TONE_DEVICE_LOCATOR);
        closed.addPlayerListener(closing);
        closed.start();
        Check.isTrue("a listener that closes its own player hears closed",
                closing.await("closed", 1, 20000));
        Check.equal("its player's state", Player.CLOSED, closed.getState());
        Check.equal("its events", "started endOfMedia closed", closing.list());
    }

    /** Players made, started and closed by the hundred: every event heard, no thread stays. */
    private static void madeAndClosed() throws Exception {
        int threads = Thread.activeCount();
        Recorder all = new Recorder(false);
        int n = 300;
        for (int i = 0; i < n; i++) {
            Player p = Manager.createPlayer(Manager.TONE_DEVICE_LOCATOR);
            p.addPlayerListener(all);
            p.start();
            p.close();
        }
        Check.isTrue("every player's closed", all.await("closed", n, 60000));
        Check.equal("every player's ends", n, all.count("endOfMedia"));
        for (int i = 0; i < 600 && Thread.activeCount() > threads; i++) {
            Thread.sleep(100);
        }
        Check.isTrue("threads after the players closed: " + Thread.activeCount() + ", before "
                + threads, Thread.activeCount() <= threads);
    }
}
