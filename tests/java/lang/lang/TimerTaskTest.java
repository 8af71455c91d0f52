package lang;

import harness.Check;
import harness.Test;
import java.util.Timer;
import java.util.TimerTask;

/**
 * TimerTask subclasses with fields of their own on a real Timer: a one-shot task, a periodic
 * task that cancels itself, a task cancelled before it runs and one scheduled twice. The
 * tasks' fields and the task's own state must survive the collections made while they wait.
 */
public class TimerTaskTest implements Test {
    private static final long PATIENCE_MS = 60000;

    /** Counts its runs into fields of its own and cancels itself after `limit` runs. */
    static class Counter extends TimerTask {
        private final String name;
        private final int[] seen;
        private final int limit;
        private final StringBuffer trail = new StringBuffer();
        private int runs;
        private boolean cancelledItself;

        Counter(String name, int limit) {
            this.name = name;
            this.limit = limit;
            this.seen = new int[limit];
        }

        public void run() {
            StringBuffer garbage = new StringBuffer();
            for (int i = 0; i < 8; i++) {
                garbage.append(new int[16].length);
            }
            synchronized (this) {
                seen[runs] = runs + 1;
                trail.append(name).append(runs + 1).append(' ');
                runs++;
                if (runs == limit) {
                    cancelledItself = cancel();
                }
                notifyAll();
            }
        }

        synchronized void awaitRuns(int count) throws InterruptedException {
            long deadline = System.currentTimeMillis() + PATIENCE_MS;
            while (runs < count && System.currentTimeMillis() < deadline) {
                wait(1000);
            }
            Check.equal(name + " runs", count, runs);
        }
    }

    public void run() {
        Timer timer = new Timer();
        try {
            oneShot(timer);
            periodic(timer);
            cancelledBeforeItRuns(timer);
            scheduledTwice(timer);
        } catch (InterruptedException e) {
            Check.fail("interrupted");
        } finally {
            timer.cancel();
        }
    }

    static void churn() {
        StringBuffer garbage = new StringBuffer();
        for (int i = 0; i < 200; i++) {
            garbage.append(new Object().hashCode() & 1);
        }
    }

    static void oneShot(Timer timer) throws InterruptedException {
        Counter once = new Counter("once", 1);
        timer.schedule(once, 5);
        churn();
        once.awaitRuns(1);
        Check.equal("once trail", "once1 ", once.trail.toString());
        Check.that(!once.cancelledItself, "a one-shot task that runs is no longer cancellable");
        Check.that(!once.cancel(), "nor after its run");
    }

    static void periodic(Timer timer) throws InterruptedException {
        Counter every = new Counter("every", 5);
        timer.schedule(every, 0, 2);
        churn();
        every.awaitRuns(5);
        Thread.sleep(50);
        synchronized (every) {
            Check.that(every.cancelledItself, "a periodic task cancels itself in a run");
            Check.equal("no run after cancelling itself", 5, every.runs);
            Check.equal("periodic trail", "every1 every2 every3 every4 every5 ", every.trail.toString());
            for (int i = 0; i < 5; i++) {
                Check.equal("run " + i + " seen", i + 1, every.seen[i]);
            }
        }
    }

    static void cancelledBeforeItRuns(Timer timer) throws InterruptedException {
        Counter late = new Counter("late", 1);
        timer.schedule(late, PATIENCE_MS);
        churn();
        Check.that(late.cancel(), "a waiting task is cancelled");
        Check.that(!late.cancel(), "only once");
        Counter after = new Counter("after", 1);
        timer.schedule(after, 0);
        after.awaitRuns(1);
        Check.equal("the cancelled task never ran", 0, late.runs);
    }

    static void scheduledTwice(Timer timer) throws InterruptedException {
        Counter twice = new Counter("twice", 1);
        timer.schedule(twice, 0);
        try {
            timer.schedule(twice, 0);
            Check.fail("a task scheduled twice is refused");
        } catch (IllegalStateException expected) {
            // the task keeps its first schedule
        }
        twice.awaitRuns(1);
        Counter cancelled = new Counter("cancelled", 1);
        cancelled.cancel();
        try {
            timer.schedule(cancelled, 0);
            Check.fail("a cancelled task cannot be scheduled");
        } catch (IllegalStateException expected) {
            // as documented
        }
    }
}
