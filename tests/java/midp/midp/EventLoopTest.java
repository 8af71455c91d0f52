package midp;

import com.vorx.ams.session.Scheduler;
import com.vorx.midp.NativeEventQueue;
import com.vorx.midp.PackedEvent;
import com.vorx.midp.events.EventTask;
import com.vorx.midp.events.MidpEventThread;
import com.vorx.midp.events.TimedEventLoop;
import harness.Check;
import harness.Test;

/**
 * The timed event loop on the manual clock: delays rounded to 65.536 ms ticks, the order
 * of due timers, a periodic task slower than its period, a timer scheduled from a timer, a
 * throwing task that the loop survives; and the MIDP event thread's handling of key, pen
 * and system words.
 */
public class EventLoopTest implements Test {
    final StringBuffer log = new StringBuffer();

    /** Ends a test's event loop: event loops have no end of their own. */
    static final class StopLoop extends RuntimeException {
    }

    /** A timed loop whose only event is the stop word. */
    static final class Loop extends TimedEventLoop implements Runnable {
        public void run() {
            try {
                run(queue);
            } catch (StopLoop end) {
            }
        }

        protected void handleEvent(int event) {
            if (event == PackedEvent.STOP) {
                throw new StopLoop();
            }
        }

        protected void runSerialCall() {
        }
    }

    /** Logs "name@tick" when run; may move the clock or throw. */
    final class Mark implements EventTask {
        final String name;
        int busyTicks;
        boolean throwing;
        boolean stopped;
        Loop scheduleFrom;

        Mark(String name) {
            this.name = name;
        }

        public void run() {
            if (stopped) {
                return;
            }
            log.append(name).append('@').append(TimedEventLoop.currentTick()).append(' ');
            if (busyTicks > 0) {
                ManualClock.advanceTicks(busyTicks);
            }
            if (scheduleFrom != null) {
                scheduleFrom.schedule(new Mark(name + "+"), 0, false);
                scheduleFrom = null;
            }
            if (throwing) {
                throw new IllegalStateException("task " + name);
            }
        }

        public void cancelled() {
            log.append(name).append(" cancelled ");
        }

        public String toString() {
            return name;
        }
    }

    /** A MIDP event thread that ends at the stop word. */
    static final class EventThread extends MidpEventThread {
        public void run() {
            try {
                super.run();
            } catch (StopLoop end) {
            }
        }

        protected void handleEvent(int event) {
            if (event == PackedEvent.STOP) {
                throw new StopLoop();
            }
            super.handleEvent(event);
        }
    }

    public void run() {
        ManualClock.enter();
        Console.capture();
        String reports = "";
        try {
            Loop loop = new Loop();
            new Thread(loop).start();
            ManualClock.settle();
            rounding(loop);
            ordering(loop);
            periods(loop);
            failures(loop);
            NativeEventQueue.put(loop.getQueue(), PackedEvent.STOP);
            eventThread();
        } finally {
            reports = Console.release();
            ManualClock.leave();
        }
        String[] lines = {"Timer task F threw java.lang.IllegalStateException: task F",
            "Timer task R threw java.lang.IllegalStateException: task R",
            "Handling event 10 threw java.lang.NullPointerException"};
        for (int i = 0; i < lines.length; i++) {
            Check.that(reports.indexOf(lines[i] + "\n") >= 0, "reported: " + lines[i]);
        }
    }

    private String take() {
        ManualClock.settle();
        String text = log.toString().trim();
        log.setLength(0);
        return text;
    }

    /** Moves the clock by micros and checks what ran. */
    private void advance(int micros, String expected) {
        ManualClock.advanceMicros(micros);
        Check.equal("after " + TimedEventLoop.currentTick() + " ticks", expected, take());
    }

    private void rounding(Loop loop) {
        long[] delays = {0, 1, 63, 64, 127, 128, 6400};
        int[] ticks = {1, 1, 1, 1, 1, 2, 100};
        for (int i = 0; i < delays.length; i++) {
            int start = TimedEventLoop.currentTick();
            loop.schedule(new Mark("d" + delays[i]), delays[i], false);
            advance(ticks[i] * ManualClock.TICK - 1, "");
            advance(1, "d" + delays[i] + "@" + (start + ticks[i]));
        }
        try {
            loop.schedule(new Mark("negative"), -1, false);
            Check.fail("a negative delay is refused");
        } catch (IllegalArgumentException expected) {
        }
    }

    private void ordering(Loop loop) {
        int t = TimedEventLoop.currentTick();
        loop.schedule(new Mark("A"), 640, false);
        loop.schedule(new Mark("B"), 320, false);
        loop.schedule(new Mark("C"), 640, false);
        advance(5 * ManualClock.TICK, "B@" + (t + 5));
        // Timers due in one pass run in the order of the list: the latest scheduled first.
        advance(5 * ManualClock.TICK, "C@" + (t + 10) + " A@" + (t + 10));
        // Late by several ticks: each runs once.
        loop.schedule(new Mark("D"), 64, false);
        advance(7 * ManualClock.TICK, "D@" + (t + 17));
        // A timer scheduled by a running timer survives the pass and runs after it.
        Mark parent = new Mark("P");
        parent.scheduleFrom = loop;
        loop.schedule(parent, 64, false);
        advance(ManualClock.TICK, "P@" + (t + 18));
        advance(ManualClock.TICK, "P+@" + (t + 19));
    }

    private void periods(Loop loop) {
        int t = TimedEventLoop.currentTick();
        Mark slow = new Mark("S");
        slow.busyTicks = 5;
        loop.schedule(slow, 128, true);
        // Due at t + 2; the run takes 5 ticks; the next is 2 ticks after the run's end, once.
        advance(2 * ManualClock.TICK, "S@" + (t + 2));
        advance(ManualClock.TICK, "");
        slow.busyTicks = 0;
        advance(ManualClock.TICK, "S@" + (t + 9));
        advance(2 * ManualClock.TICK, "S@" + (t + 11));
        slow.stopped = true;
        loop.schedule(new Mark("X"), 64, false);
        advance(4 * ManualClock.TICK, "X@" + (t + 15));
    }

    private void failures(Loop loop) {
        int t = TimedEventLoop.currentTick();
        Mark failing = new Mark("F");
        failing.throwing = true;
        Mark periodic = new Mark("R");
        periodic.throwing = true;
        loop.schedule(failing, 64, false);
        loop.schedule(periodic, 64, true);
        loop.schedule(new Mark("G"), 64, false);
        // The loop reports each failure and goes on: the one-shot timer is gone, the
        // periodic one comes again.
        advance(ManualClock.TICK, "G@" + (t + 1) + " R@" + (t + 1) + " F@" + (t + 1));
        advance(ManualClock.TICK, "R@" + (t + 2));
        periodic.stopped = true;
    }

    private void eventThread() {
        Fixtures.setUp();
        MidpEventThread thread = new EventThread();
        thread.active = true;
        thread.startThread();
        NativeEventQueue q = thread.getQueue();
        Scheduler.takeTrace();
        int[][] cases = {
            // word, lastKey after it, pen down after it (1)
            {(-11 << 4) | 3, -11, 0},
            {(-11 << 4) | 4, 0, 0},
            {(53 << 4) | 3, 53, 0},
            {(54 << 4) | 4, 53, 0},
            {10, 53, 0},
            {(53 << 4) | 4, 0, 0},
            {(100 << 19) | (50 << 6) | 1, 0, 1},
            {(100 << 19) | (60 << 6) | 0, 0, 1},
            {(100 << 19) | (60 << 6) | 2, 0, 0},
            {('a' << 4) | 12, 0, 0},
            {0x4069, 0, 0},
            {0x39, 0, 0},
            {0x1039, 0, 0},
            {0x2039, 0, 0},
            {0x3039, 0, 0},
        };
        for (int i = 0; i < cases.length; i++) {
            NativeEventQueue.put(q, cases[i][0]);
            ManualClock.settle();
            String what = "word " + Integer.toHexString(cases[i][0]);
            Check.equal(what + " lastKey", cases[i][1], thread.lastKey);
            Check.equal(what + " pen", cases[i][2] == 1 ? "down" : "up",
                    thread.penDown ? "down" : "up");
        }
        Check.equal("system words", "task manager\nnext task\nprevious task\n",
                Scheduler.takeTrace());
        final StringBuffer calls = new StringBuffer();
        thread.setSerialCall(new Runnable() {
            public void run() {
                calls.append("serial ");
                throw new IllegalStateException("serial call");
            }
        });
        ManualClock.settle();
        Check.equal("serial call", "serial ", calls.toString());
        Check.equal("its exception reported",
                "event error java.lang.IllegalStateException: serial call\n",
                Scheduler.takeTrace());
        // An exception whose own text throws is named by its class, and the thread goes on.
        thread.setSerialCall(new Runnable() {
            public void run() {
                throw new Untold();
            }
        });
        ManualClock.settle();
        Check.equal("an untold exception reported", "event error midp.EventLoopTest$Untold\n",
                Scheduler.takeTrace());
        thread.setSerialCall(new Runnable() {
            public void run() {
                calls.append("after ");
            }
        });
        ManualClock.settle();
        Check.equal("calls after it", "serial after ", calls.toString());
        try {
            thread.setSerialCall(null);
            Check.fail("a null serial call is refused");
        } catch (NullPointerException expected) {
        }
        NativeEventQueue.put(q, PackedEvent.STOP);
        ManualClock.settle();
    }

    /** A failure whose text is itself a failure. */
    static final class Untold extends RuntimeException {
        public String toString() {
            throw new IllegalStateException("no text");
        }
    }
}
