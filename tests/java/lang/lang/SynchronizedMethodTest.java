package lang;

import harness.Check;
import harness.Test;

/**
 * Synchronized methods under threads: exclusion across switches inside the method, re-entry,
 * every way out (a return, a thrown exception, a stack overflow, running out of memory, an
 * interrupted wait), and a lock another thread holds while it waits or after it waited.
 */
public class SynchronizedMethodTest implements Test {
    static int shared;
    static int depth;
    static volatile boolean holding;

    int count;
    boolean inside;
    boolean released;

    /** Reads, gives way, writes: a lost update shows when two threads are inside at once. */
    synchronized void bump() {
        int c = count;
        Thread.yield();
        count = c + 1;
    }

    static synchronized void bumpStatic() {
        int c = shared;
        Thread.yield();
        shared = c + 1;
    }

    /** Re-enters itself n times, giving way at the bottom. */
    synchronized void nested(int n) {
        if (n > 0) {
            nested(n - 1);
            return;
        }
        bump();
    }

    synchronized void fail(int n) {
        if (n > 0) {
            fail(n - 1);
        }
        throw new IllegalStateException("thrown under the lock");
    }

    synchronized int overflow(int n) {
        depth = n;
        return overflow(n + 1) + 1;
    }

    static synchronized int overflowStatic(int n) {
        depth = n;
        return overflowStatic(n + 1) + 1;
    }

    synchronized long[] exhaust() {
        return new long[Integer.MAX_VALUE - 2];
    }

    synchronized void awaitRelease() throws InterruptedException {
        inside = true;
        notifyAll();
        while (!released) {
            wait();
        }
    }

    synchronized boolean insideNow() {
        return inside;
    }

    /** Whether the calling thread holds o's lock: notify answers without throwing. */
    static boolean holds(Object o) {
        try {
            o.notify();
            return true;
        } catch (IllegalMonitorStateException e) {
            return false;
        }
    }

    /** Joins t, giving up after ms milliseconds (a thread that waits for a lost lock). */
    static void joinWithin(Thread t, int ms) throws InterruptedException {
        for (int waited = 0; t.isAlive() && waited < ms; waited += 10) {
            Thread.sleep(10);
        }
    }

    /** Whether another thread takes o's lock (through bump) within two seconds. */
    static boolean freeForOthers(final SynchronizedMethodTest o) throws InterruptedException {
        Thread t = new Thread() {
            public void run() {
                o.bump();
            }
        };
        int before = o.count;
        t.start();
        joinWithin(t, 2000);
        return !t.isAlive() && o.count == before + 1;
    }

    public void run() throws Throwable {
        exclusion();
        waysOut();
        waitsAndInterrupts();
        heldByAWaiter();
    }

    static void exclusion() throws InterruptedException {
        final SynchronizedMethodTest o = new SynchronizedMethodTest();
        shared = 0;
        Thread[] threads = new Thread[4];
        for (int t = 0; t < threads.length; t++) {
            final int which = t;
            threads[t] = new Thread() {
                public void run() {
                    for (int i = 0; i < 200; i++) {
                        if (which % 2 == 0) {
                            o.bump();
                        } else {
                            o.nested(i % 7);
                        }
                        bumpStatic();
                    }
                }
            };
            threads[t].start();
        }
        for (int t = 0; t < threads.length; t++) {
            threads[t].join();
        }
        Check.equal("updates of four threads through a synchronized method", 800, o.count);
        Check.equal("updates through a static synchronized method", 800, shared);
        Check.that(!holds(o), "no lock kept after the threads");
    }

    static void waysOut() throws InterruptedException {
        final SynchronizedMethodTest o = new SynchronizedMethodTest();
        String[] ways = {"thrown", "thrown re-entered", "stack overflow", "stack overflow, inflated",
            "out of memory"};
        for (int way = 0; way < ways.length; way++) {
            String thrown = "none";
            try {
                switch (way) {
                    case 0: o.fail(0); break;
                    case 1: o.fail(5); break;
                    case 2: o.overflow(0); break;
                    case 3:
                        synchronized (o) {
                            o.wait(1);
                            o.overflow(0);
                        }
                        break;
                    default: o.exhaust(); break;
                }
            } catch (Throwable t) {
                thrown = t.getClass().getName();
            }
            Check.that(!thrown.equals("none") && !thrown.equals("java.lang.IllegalMonitorStateException"),
                ways[way] + ": " + thrown);
            Check.that(!holds(o), ways[way] + ": the lock is released");
            Check.that(freeForOthers(o), ways[way] + ": another thread takes the lock");
        }
        String thrown = "none";
        try {
            overflowStatic(0);
        } catch (Throwable e) {
            thrown = e instanceof Error ? "overflow" : e.getClass().getName();
        }
        Check.equal("a static synchronized method overflows", "overflow", thrown);
        Check.that(!holds(SynchronizedMethodTest.class), "the class's lock is released after the overflow");
        Thread t = new Thread() {
            public void run() {
                bumpStatic();
            }
        };
        shared = 0;
        t.start();
        joinWithin(t, 2000);
        Check.equal("another thread takes the class's lock", 1, shared);
    }

    /** An interrupted wait leaves the method with the lock given back. */
    static void waitsAndInterrupts() throws InterruptedException {
        final SynchronizedMethodTest o = new SynchronizedMethodTest();
        final String[] outcome = {"none"};
        Thread waiter = new Thread() {
            public void run() {
                try {
                    o.awaitRelease();
                    outcome[0] = "returned";
                } catch (InterruptedException e) {
                    outcome[0] = holds(o) ? "interrupted, lock kept" : "interrupted";
                }
            }
        };
        waiter.start();
        synchronized (o) {
            while (!o.inside) {
                o.wait();
            }
        }
        waiter.interrupt();
        joinWithin(waiter, 2000);
        Check.equal("a wait in a synchronized method interrupted", "interrupted", outcome[0]);
        Check.that(freeForOthers(o), "the interrupted waiter's lock is free");

        final SynchronizedMethodTest p = new SynchronizedMethodTest();
        Thread released = new Thread() {
            public void run() {
                try {
                    p.awaitRelease();
                    outcome[0] = holds(p) ? "lock kept" : "returned";
                } catch (InterruptedException e) {
                    outcome[0] = "interrupted";
                }
            }
        };
        released.start();
        synchronized (p) {
            while (!p.inside) {
                p.wait();
            }
            p.released = true;
            p.notifyAll();
        }
        joinWithin(released, 2000);
        Check.equal("a notified wait in a synchronized method", "returned", outcome[0]);
        Check.that(freeForOthers(p), "the notified waiter's lock is free");
    }

    /**
     * Another thread holds the lock, inflated by a wait, and keeps it while this one calls a
     * synchronized method: the call waits until the holder leaves.
     */
    static void heldByAWaiter() throws InterruptedException {
        final SynchronizedMethodTest o = new SynchronizedMethodTest();
        holding = false;
        Thread holder = new Thread() {
            public void run() {
                synchronized (o) {
                    try {
                        o.wait(1);
                    } catch (InterruptedException e) {
                    }
                    o.inside = true;
                    holding = true;
                    for (int i = 0; i < 50; i++) {
                        Thread.yield();
                    }
                    o.inside = false;
                }
            }
        };
        holder.start();
        while (!holding) {
            Thread.yield();
        }
        Check.that(!o.insideNow(), "a synchronized method waits for an inflated lock's holder");
        holder.join();
        Check.that(freeForOthers(o), "the lock is free after the holder");
    }
}
