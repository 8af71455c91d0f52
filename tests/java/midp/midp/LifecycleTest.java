package midp;

import com.vorx.ams.session.Scheduler;
import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletProxy;
import harness.Check;
import harness.Test;

/**
 * The MIDlet life cycle against the scheduler stand-in: every state request of the
 * ten-by-ten table, and the worker's sequences (start, refusal, failure, a pause request
 * while startApp runs, a failing destroyApp, notifyDestroyed twice).
 */
public class LifecycleTest implements Test, MIDletLifecycleState {
    /** The states that may follow each state, as the life cycle defines them. */
    private static final int[][] ALLOWED = {
        {3, 4, 8, 9}, {0, 2, 3, 6, 9}, {0, 3, 4, 9}, {9}, {0, 3, 5, 9},
        {0, 1, 3, 6, 9}, {0, 1, 3, 7, 9}, {0, 1, 3, 6, 9}, {0, 3, 4, 9}, {}
    };

    public void run() throws InterruptedException {
        midp.Console.capture();
        try {
            Fixtures.setUp();
            requestTable();
            startSequences();
            pauseWhileStarting();
            destroySequences();
            notifications();
            classLock();
            Scheduler.takeTrace();
        } finally {
            midp.Console.release();
        }
    }

    private static boolean allowed(int from, int to) {
        for (int i = 0; i < ALLOWED[from].length; i++) {
            if (ALLOWED[from][i] == to) {
                return true;
            }
        }
        return false;
    }

    private void requestTable() {
        for (int from = 0; from <= DESTROYED; from++) {
            for (int to = 0; to <= DESTROYED; to++) {
                ScriptedMidlet midlet = Fixtures.newMidlet();
                MIDletProxy proxy = Fixtures.proxyOf(midlet);
                synchronized (Scheduler.lock) {
                    proxy.setState(from);
                }
                boolean taken = proxy.requestState(to);
                String what = from + " -> " + to;
                Check.equal(what + " taken", allowed(from, to) ? "yes" : "no", taken ? "yes" : "no");
                if (taken) {
                    Check.that(proxy.getState() == to || to == START_REQUESTED
                            || to == PAUSE_REQUESTED || to == DESTROYING, what + " state");
                } else {
                    Check.equal(what + " unchanged", from, proxy.getState());
                }
                // Let a worker the request started finish before the next MIDlet.
                ManualClock.settle();
                proxy.notifyDestroyed();
            }
        }
        Scheduler.takeTrace();
    }

    private void startSequences() {
        ScriptedMidlet ok = Fixtures.newMidlet();
        MIDletProxy proxy = Fixtures.proxyOf(ok);
        Check.equal("a new MIDlet waits", WAITING, proxy.getState());
        Check.that(proxy.requestState(START_REQUESTED), "start request");
        Fixtures.awaitState("started", proxy, ACTIVE);
        Check.equal("start calls", "start ", ok.log.toString());

        ScriptedMidlet refusing = Fixtures.newMidlet();
        refusing.startMode = ScriptedMidlet.START_REFUSES;
        proxy = Fixtures.proxyOf(refusing);
        Scheduler.takeTrace();
        proxy.requestState(START_REQUESTED);
        Fixtures.awaitState("a refused start pauses", proxy, PAUSED);
        Check.equal("no error shown for a refusal", "", Scheduler.takeTrace());

        ScriptedMidlet failing = Fixtures.newMidlet();
        failing.startMode = ScriptedMidlet.START_THROWS;
        proxy = Fixtures.proxyOf(failing);
        Scheduler.takeTrace();
        proxy.requestState(START_REQUESTED);
        Fixtures.awaitState("a failed start destroys", proxy, DESTROYED);
        Check.equal("calls of a failed start", "start destroy(true) ", failing.log.toString());
        Check.equal("trace of a failed start", "error midp.ScriptedMidlet: "
                + "java.lang.RuntimeException: broken start\nremove midp.ScriptedMidlet\n",
                Scheduler.takeTrace());
    }

    private void pauseWhileStarting() {
        ScriptedMidlet midlet = Fixtures.newMidlet();
        midlet.startMode = ScriptedMidlet.START_HOLDS;
        MIDletProxy proxy = Fixtures.proxyOf(midlet);
        proxy.requestState(START_REQUESTED);
        Fixtures.awaitState("startApp runs", proxy, STARTING);
        Check.that(midlet.isHolding(), "startApp holds");
        Check.that(proxy.requestState(PAUSE_REQUESTED), "pause request while starting");
        midlet.release();
        Fixtures.awaitState("paused after the start returned", proxy, PAUSED);
        Check.equal("calls", "start pause ", midlet.log.toString());
    }

    private void destroySequences() {
        ScriptedMidlet midlet = Fixtures.newMidlet();
        midlet.destroyThrows = true;
        MIDletProxy proxy = Fixtures.proxyOf(midlet);
        proxy.requestState(START_REQUESTED);
        Fixtures.awaitState("started", proxy, ACTIVE);
        Scheduler.takeTrace();
        Check.that(proxy.requestState(DESTROYING), "destroy request");
        Fixtures.awaitState("destroyed although destroyApp threw", proxy, DESTROYED);
        Check.equal("removed once, no error shown", "remove midp.ScriptedMidlet\n",
                Scheduler.takeTrace());
        proxy.notifyDestroyed();
        Check.equal("a second notifyDestroyed changes nothing", "", Scheduler.takeTrace());
        Check.that(!proxy.requestState(ACTIVE), "nothing follows destroyed");

        ScriptedMidlet twice = Fixtures.newMidlet();
        proxy = Fixtures.proxyOf(twice);
        Scheduler.takeTrace();
        twice.notifyDestroyed();
        twice.notifyDestroyed();
        Check.equal("notifyDestroyed twice", "remove midp.ScriptedMidlet\n", Scheduler.takeTrace());
        Check.equal("no life-cycle call", "", twice.log.toString());
    }

    /**
     * A suite can name MIDlet and hold its class's lock: another thread's MIDlet is made all
     * the same (its construction once took that lock, and waited for the holder for ever).
     */
    private void classLock() throws InterruptedException {
        final Object[] outcome = new Object[1];
        Thread other = new Thread() {
            public void run() {
                try {
                    outcome[0] = Fixtures.newMidlet();
                } catch (Throwable e) {
                    outcome[0] = e;
                }
            }
        };
        synchronized (javax.microedition.midlet.MIDlet.class) {
            other.start();
            other.join();
        }
        Check.that(outcome[0] instanceof ScriptedMidlet, "a MIDlet made beside the held class lock: "
                + outcome[0]);
        Fixtures.proxyOf((ScriptedMidlet) outcome[0]).notifyDestroyed();
    }

    private void notifications() {
        ScriptedMidlet midlet = Fixtures.newMidlet();
        MIDletProxy proxy = Fixtures.proxyOf(midlet);
        midlet.notifyPaused();
        Check.equal("notifyPaused while waiting", PAUSED, proxy.getState());
        midlet.notifyPaused();
        Check.equal("notifyPaused while paused", PAUSED, proxy.getState());
        midlet.resumeRequest();
        Check.equal("resumeRequest while paused", WAITING, proxy.getState());
        proxy.requestState(START_REQUESTED);
        Fixtures.awaitState("started", proxy, ACTIVE);
        midlet.resumeRequest();
        Check.equal("resumeRequest while active", ACTIVE, proxy.getState());
        midlet.notifyPaused();
        Check.equal("notifyPaused while active", PAUSED, proxy.getState());
        Check.equal("notifyPaused calls no pauseApp", "start ", midlet.log.toString());
        proxy.requestState(DESTROYING);
        Fixtures.awaitState("destroyed", proxy, DESTROYED);
    }
}
