/**
 * Figures of class-level threads on brevanic: switches by yield between two threads,
 * wait/notify hand-offs, uncontended monitor enter and exit, and thread start and join.
 * Prints one line per figure. Compile with ecj against the platform classes and run with
 * scripts/run-java <class-dir> ThreadFigures.
 */
public class ThreadFigures {
    static int turn;

    public static void main(String[] args) throws InterruptedException {
        final int yields = 100000;
        Thread other = new Thread() {
            public void run() {
                for (int i = 0; i < yields; i++) {
                    Thread.yield();
                }
            }
        };
        long start = System.currentTimeMillis();
        other.start();
        for (int i = 0; i < yields; i++) {
            Thread.yield();
        }
        other.join();
        report("yield switches", 2 * yields, start);

        final Object lock = new Object();
        final int handOffs = 20000;
        Thread partner = new Thread() {
            public void run() {
                synchronized (lock) {
                    try {
                        for (int i = 0; i < handOffs; i++) {
                            while (turn != 1) {
                                lock.wait();
                            }
                            turn = 0;
                            lock.notify();
                        }
                    } catch (InterruptedException e) {
                    }
                }
            }
        };
        start = System.currentTimeMillis();
        partner.start();
        synchronized (lock) {
            for (int i = 0; i < handOffs; i++) {
                while (turn != 0) {
                    lock.wait();
                }
                turn = 1;
                lock.notify();
            }
        }
        partner.join();
        report("wait/notify hand-offs", 2 * handOffs, start);

        Object free = new Object();
        start = System.currentTimeMillis();
        for (int i = 0; i < 1000000; i++) {
            synchronized (free) {
                turn++;
            }
        }
        report("uncontended enter and exit", 1000000, start);

        start = System.currentTimeMillis();
        for (int i = 0; i < 1000; i++) {
            Thread t = new Thread();
            t.start();
            t.join();
        }
        report("thread start and join", 1000, start);
    }

    private static void report(String what, int count, long start) {
        long took = System.currentTimeMillis() - start;
        System.out.println(what + ": " + count + " in " + took + " ms");
    }
}
