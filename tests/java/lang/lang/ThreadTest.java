package lang;

import harness.Check;
import harness.Test;

/** Threads: running, joining, waiting, interrupting and priorities. */
public class ThreadTest implements Test {
    static int counter;
    static volatile boolean spinning;

    public void run() throws Throwable {
        final int[] ran = new int[1];
        Thread t = new Thread(new Runnable() {
            public void run() {
                ran[0] = 7;
            }
        });
        Check.that(!t.isAlive(), "not alive before start");
        t.start();
        t.join();
        Check.equal("the target ran", 7, ran[0]);
        Check.that(!t.isAlive(), "not alive after join");
        final Thread ended = t;
        Check.equal("second start", "java.lang.IllegalThreadStateException", new Failure() {
            void run() {
                ended.start();
            }
        }.thrown());

        Thread sub = new Thread("named") {
            public void run() {
                counter = Thread.currentThread() == this ? 1 : -1;
            }
        };
        Check.equal("name", "named", sub.getName());
        sub.start();
        sub.join();
        Check.equal("a subclass runs as the current thread", 1, counter);
        String npe = "java.lang.NullPointerException";
        Check.equal("new Thread((String) null)", npe, new Failure() {
            void run() {
                new Thread((String) null);
            }
        }.thrown());
        Check.equal("new Thread(r, null)", npe, new Failure() {
            void run() {
                new Thread(Thread.currentThread(), null);
            }
        }.thrown());
        Thread unnamed = new Thread();
        Check.that(unnamed.getName().startsWith("Thread-"), "generated name");
        Check.equal("generated name is kept", unnamed.getName(), unnamed.getName());
        Check.that(Thread.currentThread() != null, "current thread");
        Check.that(Thread.activeCount() >= 1, "activeCount");

        Thread p = new Thread();
        Check.equal("inherited priority", Thread.currentThread().getPriority(), p.getPriority());
        p.setPriority(Thread.MAX_PRIORITY);
        Check.equal("set priority", 10, p.getPriority());
        p.setPriority(Thread.MIN_PRIORITY);
        Check.equal("set priority again", 1, p.getPriority());

        handshake();
        interrupts();
        emptyLoop();
        subclassWithFields();
    }

    /**
     * A Thread subclass with a field of its own still reaches the fields Thread keeps: the
     * collections between construction and start must not take the thread's record.
     */
    static void subclassWithFields() throws InterruptedException {
        final int[] ran = new int[1];
        Thread t = new Thread() {
            public void run() {
                ran[0] = 1;
            }
        };
        StringBuffer garbage = new StringBuffer();
        for (int i = 0; i < 20; i++) {
            garbage.append(new int[8].length).append(' ');
        }
        t.start();
        t.join();
        Check.equal("a subclass with fields of its own runs", 1, ran[0]);
    }

    /**
     * A loop with nothing in it still gives way at its back edge: the sleeping thread wakes
     * and stops it.
     */
    static void emptyLoop() throws InterruptedException {
        spinning = true;
        Thread spinner = new Thread() {
            public void run() {
                while (spinning) {
                }
            }
        };
        spinner.start();
        Thread.sleep(20);
        spinning = false;
        spinner.join();
        Check.that(!spinner.isAlive(), "the empty loop ended");
    }

    /** A producer and a consumer pass five numbers through one slot with wait/notify. */
    static void handshake() throws InterruptedException {
        final Object lock = new Object();
        final int[] slot = {0};
        final StringBuffer received = new StringBuffer();
        Thread consumer = new Thread() {
            public void run() {
                synchronized (lock) {
                    try {
                        for (int n = 0; n < 5; n++) {
                            while (slot[0] == 0) {
                                lock.wait();
                            }
                            received.append(slot[0]);
                            slot[0] = 0;
                            lock.notifyAll();
                        }
                    } catch (InterruptedException e) {
                        received.append("interrupted");
                    }
                }
            }
        };
        consumer.start();
        synchronized (lock) {
            for (int n = 1; n <= 5; n++) {
                while (slot[0] != 0) {
                    lock.wait();
                }
                slot[0] = n;
                lock.notifyAll();
            }
        }
        consumer.join();
        Check.equal("handshake", "12345", received.toString());
    }

    static void interrupts() throws InterruptedException {
        final String[] outcome = new String[2];
        Thread sleeper = new Thread() {
            public void run() {
                try {
                    Thread.sleep(60000);
                    outcome[0] = "slept";
                } catch (InterruptedException e) {
                    outcome[0] = "interrupted";
                }
            }
        };
        sleeper.start();
        Thread.sleep(20);
        sleeper.interrupt();
        sleeper.join();
        Check.equal("interrupted sleep", "interrupted", outcome[0]);

        final Object lock = new Object();
        Thread waiter = new Thread() {
            public void run() {
                synchronized (lock) {
                    try {
                        lock.wait();
                        outcome[1] = "woken";
                    } catch (InterruptedException e) {
                        outcome[1] = "interrupted";
                    }
                }
            }
        };
        waiter.start();
        Thread.sleep(20);
        waiter.interrupt();
        waiter.join();
        Check.equal("interrupted wait", "interrupted", outcome[1]);
    }
}
