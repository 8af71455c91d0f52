package midp;

import com.vorx.midp.CallbackLane;
import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletMap;
import com.vorx.midp.MIDletProxy;
import harness.Check;
import harness.Test;
import java.util.Vector;
import javax.microedition.media.Manager;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

/**
 * The lanes that run listeners' calls, as hostile suites use them: a call that blocks holds up
 * only its own lane while another MIDlet's lane runs all its calls in order, as that MIDlet;
 * seventy calls that block at once (more than the thread table holds) all run once they may
 * return, and the post never fails; a call that throws, interrupts its thread, lowers its
 * priority or runs its worker's body again passes nothing on to the next call; players of two
 * MIDlets, one with a blocked listener, the other hearing all its events as itself; MIDlets
 * destroyed while their calls block for good give their workers back; and no worker stays.
 */
public final class LanesTest implements Test {
    public void run() throws Exception {
        MIDletMap before = MIDletMap.getCurrent();
        try {
            blockedBesideAnotherMidlet();
            moreBlockedThanThreads();
            hostileCalls();
            playersOfTwoMidlets();
            awaitNoWorkers();
            postedWithoutThread();
            awaitNoWorkers();
            tableLeftToOthers();
            awaitNoWorkers();
            borrowedWorker();
            awaitNoWorkers();
            keptWorkerStorm();
            awaitNoWorkers();
            hostileLaunches();
        } finally {
            MIDletMap.setCurrent(before);
        }
    }

    /** Counts its entries; blocks in each while shut. */
    private static final class Gate implements Runnable {
        private boolean shut = true;
        int entered;

        public synchronized void run() {
            entered++;
            notifyAll();
            while (shut) {
                try {
                    wait();
                } catch (InterruptedException e) {
                    // waits on
                }
            }
        }

        synchronized void open() {
            shut = false;
            notifyAll();
        }

        synchronized boolean await(int n) throws InterruptedException {
            long end = System.currentTimeMillis() + 60000;
            while (entered < n && System.currentTimeMillis() < end) {
                wait(200);
            }
            return entered >= n;
        }
    }

    /** Records, in order, its number and whether it ran as the expected task. */
    private static final class Log {
        final Vector entries = new Vector();

        Runnable call(final int n, final MIDletMap task) {
            return new Runnable() {
                public void run() {
                    add(n + (MIDletMap.getCurrent() == task ? "" : "?"));
                }
            };
        }

        synchronized void add(String entry) {
            entries.addElement(entry);
            notifyAll();
        }

        synchronized boolean await(int n) throws InterruptedException {
            long end = System.currentTimeMillis() + 60000;
            while (entries.size() < n && System.currentTimeMillis() < end) {
                wait(200);
            }
            return entries.size() >= n;
        }

        synchronized String text() {
            StringBuffer b = new StringBuffer();
            for (int i = 0; i < entries.size(); i++) {
                b.append(i == 0 ? "" : " ").append(entries.elementAt(i));
            }
            return b.toString();
        }
    }

    private static String numbers(int n) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < n; i++) {
            b.append(i == 0 ? "" : " ").append(i);
        }
        return b.toString();
    }

    private void blockedBesideAnotherMidlet() throws Exception {
        MIDletMap first = new MIDletMap(false);
        MIDletMap second = new MIDletMap(false);
        CallbackLane stuck = new CallbackLane(first);
        CallbackLane other = new CallbackLane(second);
        Gate gate = new Gate();
        Log stuckLog = new Log();
        Log log = new Log();
        stuck.post(gate);
        stuck.post(stuckLog.call(0, first));
        try {
            Check.that(gate.await(1), "the blocking call ran");
            for (int i = 0; i < 20; i++) {
                other.post(log.call(i, second));
            }
            Check.that(log.await(20), "calls beside a blocked lane: " + log.text());
            Check.equal("another MIDlet's calls, in order, as that MIDlet", numbers(20), log.text());
            Check.equal("the blocked lane's next call meanwhile", "", stuckLog.text());
        } finally {
            gate.open();
        }
        Check.that(stuckLog.await(1), "the blocked lane's next call once it returned");
        Check.equal("the blocked lane's next call", "0", stuckLog.text());
    }

    private void moreBlockedThanThreads() throws Exception {
        int n = 70;
        Gate[] gates = new Gate[n];
        Log log = new Log();
        for (int i = 0; i < n; i++) {
            gates[i] = new Gate();
            CallbackLane lane = new CallbackLane(null);
            lane.post(gates[i]);
            lane.post(log.call(i, null));
        }
        Check.that(gates[0].await(1), "the first of seventy blocking calls ran");
        for (int i = 0; i < n; i++) {
            gates[i].open();
        }
        for (int i = 0; i < n; i++) {
            Check.that(gates[i].await(1), "blocking call " + i + " ran");
        }
        Check.that(log.await(n), "each lane's next call ran: " + log.entries.size() + " of " + n);
    }

    private void hostileCalls() throws Exception {
        CallbackLane hostile = new CallbackLane(null);
        final Log log = new Log();
        hostile.post(new Runnable() {
            public void run() {
                Thread.currentThread().setPriority(Thread.MIN_PRIORITY);
                Thread.currentThread().interrupt();
                Thread.currentThread().run();
                throw new RuntimeException("a call that fails");
            }
        });
        hostile.post(new Runnable() {
            public void run() {
                String interrupted;
                try {
                    Thread.sleep(1);
                    interrupted = "not interrupted";
                } catch (InterruptedException e) {
                    interrupted = "interrupted";
                }
                log.add("after a throw, " + interrupted + ", priority "
                        + Thread.currentThread().getPriority());
            }
        });
        Check.that(log.await(1), "the call after the hostile one ran");
        Check.equal("what the hostile call left", "after a throw, not interrupted, priority 5", log.text());
    }

    /** Records the events of its player and the task each ran as; blocks at "started" while shut. */
    private static final class Listener implements PlayerListener {
        private final MIDletMap task;
        private final Gate gate;
        final Log log = new Log();

        Listener(MIDletMap task, Gate gate) {
            this.task = task;
            this.gate = gate;
        }

        public void playerUpdate(Player player, String event, Object data) {
            log.add(event + (MIDletMap.getCurrent() == task ? "" : "?"));
            if (gate != null && event.equals(STARTED)) {
                gate.run();
            }
        }
    }

    private static Player toneDevice(MIDletMap task, PlayerListener listener) throws Exception {
        MIDletMap.setCurrent(task);
        try {
            Player p = Manager.createPlayer(Manager.TONE_DEVICE_LOCATOR);
            p.addPlayerListener(listener);
            return p;
        } finally {
            MIDletMap.setCurrent(null);
        }
    }

    private void playersOfTwoMidlets() throws Exception {
        MIDletMap first = new MIDletMap(false);
        MIDletMap second = new MIDletMap(false);
        Gate gate = new Gate();
        Listener blocked = new Listener(first, gate);
        Listener same = new Listener(first, null);
        Listener other = new Listener(second, null);
        Player stuck = toneDevice(first, blocked);
        Player beside = toneDevice(first, same);
        Player ofOther = toneDevice(second, other);
        try {
            stuck.start();
            Check.that(gate.await(1), "the blocking player listener ran");
            beside.start();
            beside.close();
            ofOther.start();
            ofOther.close();
            Check.that(same.log.await(3), "the same MIDlet's second player: " + same.log.text());
            Check.equal("the same MIDlet's second player", "started endOfMedia closed", same.log.text());
            Check.that(other.log.await(3), "a second MIDlet's player: " + other.log.text());
            Check.equal("a second MIDlet's player, as that MIDlet", "started endOfMedia closed",
                    other.log.text());
            Check.equal("the blocked player's events meanwhile", "started", blocked.log.text());
        } finally {
            gate.open();
        }
        stuck.close();
        Check.that(blocked.log.await(3), "the blocked player's later events");
        Check.equal("the blocked player's events, in order", "started endOfMedia closed",
                blocked.log.text());
    }

    /** Threads that wait until released, as many as the thread table takes. */
    private static final class Table implements Runnable {
        private final Vector threads = new Vector();
        private boolean held = true;

        public synchronized void run() {
            while (held) {
                try {
                    wait();
                } catch (InterruptedException e) {
                    // waits on
                }
            }
        }

        void fill() {
            for (;;) {
                Thread t = new Thread(this);
                try {
                    t.start();
                } catch (Throwable full) {
                    return;
                }
                threads.addElement(t);
            }
        }

        void release() throws InterruptedException {
            synchronized (this) {
                held = false;
                notifyAll();
            }
            for (int i = 0; i < threads.size(); i++) {
                ((Thread) threads.elementAt(i)).join();
            }
        }
    }

    /**
     * A post made while no thread can start, no worker being alive, waits in the lane: the
     * lane's own next post, once threads are free again, runs both calls.
     */
    private void postedWithoutThread() throws Exception {
        CallbackLane lane = new CallbackLane(null);
        Log log = new Log();
        Table table = new Table();
        table.fill();
        try {
            lane.post(log.call(0, null));
        } finally {
            table.release();
        }
        lane.post(log.call(1, null));
        Check.that(log.await(2), "a lane's calls from a post without a thread: " + log.text());
        Check.equal("a lane's calls from a post without a thread", "0 1", log.text());
    }

    /**
     * One MIDlet's hundred lanes blocked at once take no more than their share of the thread
     * table: a thread of the platform still starts, and another MIDlet's lane still runs.
     */
    private void tableLeftToOthers() throws Exception {
        MIDletMap hostile = new MIDletMap(false);
        MIDletMap other = new MIDletMap(false);
        int n = 100;
        Gate gate = new Gate();
        Log log = new Log();
        for (int i = 0; i < n; i++) {
            CallbackLane lane = new CallbackLane(hostile);
            lane.post(gate);
            lane.post(log.call(i, hostile));
        }
        Log otherLog = new Log();
        String started = "started";
        try {
            Check.that(gate.await(1), "the first of a hundred blocking calls ran");
            Thread.sleep(500);
            Table table = new Table();
            try {
                Thread t = new Thread(table);
                t.start();
                table.threads.addElement(t);
            } catch (Throwable full) {
                started = full.toString();
            } finally {
                table.release();
            }
            new CallbackLane(other).post(otherLog.call(0, other));
            Check.that(otherLog.await(1), "another MIDlet's lane beside a hundred blocked ones");
        } finally {
            gate.open();
        }
        Check.equal("a thread beside a hundred blocked calls", "started", started);
        Check.that(log.await(n), "each lane's next call ran: " + log.entries.size() + " of " + n);
    }

    /**
     * A worker that ran one MIDlet's call and then runs another's: the first MIDlet, which
     * kept the worker's Thread, can neither interrupt the second's call nor change its
     * priority, and the worker's own platform side is not reached either.
     */
    private void borrowedWorker() throws Exception {
        final MIDletMap hostile = new MIDletMap(false);
        final MIDletMap other = new MIDletMap(false);
        final Thread[] kept = new Thread[1];
        final Gate gate = new Gate();
        CallbackLane hostileLane = new CallbackLane(hostile);
        hostileLane.post(new Runnable() {
            public void run() {
                kept[0] = Thread.currentThread();
                gate.run();
            }
        });
        final Log log = new Log();
        final Gate otherGate = new Gate();
        Check.that(gate.await(1), "the hostile call ran");
        // No thread can start: the other MIDlet's call waits for the hostile call's worker.
        Table table = new Table();
        table.fill();
        try {
            new CallbackLane(other).post(new Runnable() {
                public void run() {
                    log.add("waiting");
                    otherGate.run();
                    String interrupted;
                    try {
                        Thread.sleep(1);
                        interrupted = "not interrupted";
                    } catch (InterruptedException e) {
                        interrupted = "interrupted";
                    }
                    log.add(interrupted + ", priority " + Thread.currentThread().getPriority());
                }
            });
            gate.open();
            Check.that(log.await(1), "the other MIDlet's call ran");
        } finally {
            table.release();
        }
        Check.that(kept[0] != null, "the hostile call kept its thread");
        MIDletMap.setCurrent(hostile);
        try {
            kept[0].interrupt();
            kept[0].setPriority(Thread.MIN_PRIORITY);
        } finally {
            MIDletMap.setCurrent(null);
        }
        otherGate.open();
        Check.that(log.await(2), "the other MIDlet's call ended");
        Check.equal("the other MIDlet's call, its worker reached by the first MIDlet",
                "waiting not interrupted, priority 5", log.text());
    }

    /**
     * A MIDlet that kept a worker's Thread interrupts it and lowers its priority without pause,
     * from a thread of its own, while the worker goes from that MIDlet's calls to another's and
     * back: what the MIDlet may do during its own call never lands in the other's.
     */
    private void keptWorkerStorm() throws Exception {
        final MIDletMap hostile = new MIDletMap(false);
        final MIDletMap other = new MIDletMap(false);
        final Thread[] kept = new Thread[1];
        final boolean[] stop = new boolean[1];
        Thread hammer = new Thread() {
            public void run() {
                MIDletMap.setCurrent(hostile);
                while (!stop[0]) {
                    Thread worker = kept[0];
                    if (worker != null) {
                        worker.interrupt();
                        worker.setPriority(Thread.NORM_PRIORITY - 3);
                    }
                }
            }
        };
        hammer.setPriority(Thread.MIN_PRIORITY);
        hammer.start();
        final Log leaks = new Log();
        final Log done = new Log();
        Gate gate = new Gate();
        CallbackLane hostileLane = new CallbackLane(hostile);
        CallbackLane otherLane = new CallbackLane(other);
        Table table = new Table();
        try {
            hostileLane.post(gate);
            Check.that(gate.await(1), "the first hostile call ran");
            // No thread can start: one worker goes between the two MIDlets' lanes.
            table.fill();
            for (int i = 0; i < 100; i++) {
                hostileLane.post(new Runnable() {
                    public void run() {
                        kept[0] = Thread.currentThread();
                        try {
                            Thread.sleep(1);
                        } catch (InterruptedException e) {
                            // its own MIDlet may
                        }
                    }
                });
                final int n = i;
                otherLane.post(new Runnable() {
                    public void run() {
                        String leak = "";
                        try {
                            Thread.sleep(2);
                        } catch (InterruptedException e) {
                            leak = " interrupted";
                        }
                        int priority = Thread.currentThread().getPriority();
                        if (priority != Thread.NORM_PRIORITY) {
                            leak += " priority " + priority;
                        }
                        if (leak.length() > 0) {
                            leaks.add(n + leak);
                        }
                        done.add("");
                    }
                });
            }
            gate.open();
            Check.that(done.await(100), "the other MIDlet's calls ran");
        } finally {
            gate.open();
            stop[0] = true;
            table.release();
            hammer.join();
        }
        Check.equal("the other MIDlet's calls reached by the first MIDlet", "", leaks.text());
    }

    /**
     * Hostile launches one after another: each MIDlet's lanes block for good in calls that
     * ignore interrupts, eight at once with more queued behind, and then the MIDlet is
     * destroyed (in turn by notifyDestroyed, by a destroyApp that returns, or by the lanes'
     * own end of its task). After four, another MIDlet's lane still runs all its calls, in order, as that
     * MIDlet; after eight the lane threads alive stay within their bound and a thread still
     * starts; the ended MIDlets' queued calls, and their later posts, never run.
     */
    private void hostileLaunches() throws Exception {
        Gate gate = new Gate();
        Log late = new Log();
        MIDletMap other = new MIDletMap(false);
        Log log = new Log();
        int blocked = 0;
        String started = "started";
        try {
            for (int launch = 0; launch < 8; launch++) {
                MIDletMap hostile = new MIDletMap(false);
                ScriptedMidlet midlet = Fixtures.newMidlet(hostile);
                CallbackLane[] lanes = new CallbackLane[10];
                for (int i = 0; i < lanes.length; i++) {
                    lanes[i] = new CallbackLane(hostile);
                    lanes[i].post(gate);
                    lanes[i].post(late.call(launch * 100 + i, hostile));
                }
                blocked = Math.min(blocked + 8, 48);
                Check.that(gate.await(blocked), "launch " + launch + ": calls blocked "
                        + gate.entered + " of " + blocked);
                MIDletProxy proxy = Fixtures.proxyOf(midlet);
                if (launch % 3 == 0) {
                    midlet.notifyDestroyed();
                } else if (launch % 3 == 1) {
                    proxy.requestState(MIDletLifecycleState.DESTROYING);
                    Fixtures.awaitState("launch " + launch + " destroyed", proxy,
                            MIDletLifecycleState.DESTROYED);
                } else {
                    CallbackLane.taskEnded(hostile);
                    proxy.notifyDestroyed();
                }
                lanes[0].post(late.call(launch * 100 + 99, hostile));
                if (launch == 3) {
                    CallbackLane lane = new CallbackLane(other);
                    for (int i = 0; i < 20; i++) {
                        lane.post(log.call(i, other));
                    }
                    Check.that(log.await(20), "calls beside four ended launches: " + log.text());
                    Check.equal("another MIDlet's calls beside four ended launches",
                            numbers(20), log.text());
                }
            }
            Check.equal("lane threads after eight ended launches", 48, CallbackLane.workers());
            Table table = new Table();
            try {
                Thread t = new Thread(table);
                t.start();
                table.threads.addElement(t);
            } catch (Throwable full) {
                started = full.toString();
            } finally {
                table.release();
            }
        } finally {
            gate.open();
        }
        Check.equal("a thread beside eight ended launches", "started", started);
        awaitNoWorkers();
        Check.equal("calls of ended MIDlets that ran", "", late.text());
        Check.equal("blocking calls that ran", 48, gate.entered);
        new CallbackLane(other).post(log.call(20, other));
        Check.that(log.await(21), "a lane once the written-off calls returned");
    }

    private void awaitNoWorkers() throws InterruptedException {
        for (int i = 0; i < 600 && CallbackLane.workers() > 0; i++) {
            Thread.sleep(100);
        }
        Check.equal("lane workers at the end", 0, CallbackLane.workers());
    }
}
