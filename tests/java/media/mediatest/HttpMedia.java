package mediatest;

import java.io.IOException;
import javax.microedition.media.Manager;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;

/**
 * MP3 players over HTTP from servers that lie or stall (media_test.py serves them): a
 * Content-Length that lies, a body that never ends, a body that drips while a realize waits
 * (ended by deallocate, then by close, from another thread) and a server that never answers.
 */
final class HttpMedia {
    private HttpMedia() {
    }

    /** http <base URL> */
    static void run(String base) throws Exception {
        String[] lying = {"claims-100m", "claims-max", "longer", "endless"};
        for (int i = 0; i < lying.length; i++) {
            String name = lying[i];
            try {
                Player p = Manager.createPlayer(base + "/" + name + ".mp3");
                try {
                    p.realize();
                    Check.isTrue(name + ": realized", false);
                } finally {
                    p.close();
                }
            } catch (MediaException e) {
                System.out.println(name + ": MediaException " + e.getMessage());
            } catch (Throwable t) {
                Check.isTrue(name + ": " + t, false);
            }
        }
        stopped(base + "/drip.mp3", false);
        stopped(base + "/drip.mp3", true);

        long begin = System.currentTimeMillis();
        try {
            Manager.createPlayer(base + "/silent.mp3").realize();
            Check.isTrue("silent: a player", false);
        } catch (IOException e) {
            System.out.println("silent: " + e);
        } catch (MediaException e) {
            System.out.println("silent: " + e);
        }
        long took = System.currentTimeMillis() - begin;
        Check.isTrue("silent: ended after " + took + " ms", took < 15000);
    }

    /** A realize blocked on a dripping body, ended by deallocate or close from this thread. */
    private static void stopped(String url, boolean close) throws Exception {
        String what = close ? "close" : "deallocate";
        final Player p = Manager.createPlayer(url);
        final Object[] outcome = new Object[1];
        Thread realizing = new Thread() {
            public void run() {
                Object result = "realized";
                try {
                    p.realize();
                } catch (Throwable t) {
                    result = t;
                }
                synchronized (outcome) {
                    outcome[0] = result;
                    outcome.notifyAll();
                }
            }
        };
        realizing.start();
        Thread.sleep(1500);
        long begin = System.currentTimeMillis();
        if (close) {
            p.close();
        } else {
            p.deallocate();
        }
        long took = System.currentTimeMillis() - begin;
        synchronized (outcome) {
            long until = System.currentTimeMillis() + 5000;
            while (outcome[0] == null && System.currentTimeMillis() < until) {
                outcome.wait(500);
            }
        }
        System.out.println(what + ": " + took + " ms, realize: " + outcome[0]);
        Check.isTrue(what + " returned after " + took + " ms", took < 2000);
        Check.isTrue(what + ": realize threw MediaException: " + outcome[0],
                outcome[0] instanceof MediaException);
        Check.equal(what + ": state", close ? Player.CLOSED : Player.UNREALIZED, p.getState());
        p.close();
    }
}
