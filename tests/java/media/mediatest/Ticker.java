package mediatest;

/**
 * A class thread that ticks every 10 ms and keeps the longest gap between two ticks: a native
 * call that holds the VM shows as a gap as long as the call.
 */
final class Ticker extends Thread {
    private boolean quit;
    private boolean ticking;
    private long longest;
    private long ticks;

    /** Starts the ticking; returns once the first tick is under way. */
    static Ticker begin() throws InterruptedException {
        Ticker t = new Ticker();
        t.start();
        synchronized (t) {
            while (!t.ticking) {
                t.wait();
            }
        }
        return t;
    }

    public void run() {
        long last = System.currentTimeMillis();
        while (true) {
            synchronized (this) {
                ticking = true;
                notifyAll();
                try {
                    wait(10);
                } catch (InterruptedException e) {
                    // tick on
                }
                long now = System.currentTimeMillis();
                longest = Math.max(longest, now - last);
                last = now;
                ticks++;
                if (quit) {
                    return;
                }
            }
        }
    }

    /**
     * The longest gap since the last lap (or the start), up to a tick after the call; the
     * next lap measures from that tick.
     */
    synchronized long lap() throws InterruptedException {
        long then = ticks;
        while (ticks == then) {
            wait();
        }
        long gap = longest;
        longest = 0;
        return gap;
    }

    /**
     * Stops the ticking: the longest gap seen, in milliseconds, up to a last tick after the
     * call (a thread held up until now is measured too).
     */
    long end() throws InterruptedException {
        synchronized (this) {
            quit = true;
        }
        join();
        return longest;
    }
}
