package mediatest;

/**
 * A class thread that ticks every 10 ms and keeps the longest gap between two ticks: a native
 * call that holds the VM shows as a gap as long as the call.
 */
final class Ticker extends Thread {
    private boolean quit;
    private long longest;

    static Ticker begin() {
        Ticker t = new Ticker();
        t.start();
        return t;
    }

    public void run() {
        long last = System.currentTimeMillis();
        while (true) {
            synchronized (this) {
                if (quit) {
                    return;
                }
                try {
                    wait(10);
                } catch (InterruptedException e) {
                    // tick on
                }
                long now = System.currentTimeMillis();
                longest = Math.max(longest, now - last);
                last = now;
            }
        }
    }

    /** Stops the ticking: the longest gap seen, in milliseconds. */
    synchronized long end() {
        quit = true;
        notifyAll();
        return longest;
    }
}
