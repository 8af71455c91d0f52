package lang;

import harness.Check;
import harness.Test;

/**
 * Threads give way to each other whatever the running one does: each form below spins until
 * another thread, which must come to run first, opens its way out. A loop of a few turns
 * whose step some turns skip, one whose index wraps past the largest int, loops of a few
 * turns inside one that ends once ready, a recursive search of eight directions a turn and
 * recursion without a loop each end once the other thread ran; so do loops whose only calls
 * compile to code that never gives way itself (a character search, Object's constructor, a
 * buffer's append).
 */
public class YieldTest implements Test {
    static volatile boolean ready;
    static volatile boolean stop;
    static final Latch LATCH = new Latch();
    static int top = Integer.MAX_VALUE;

    static class Latch {
        volatile boolean open;
    }

    public void run() throws Throwable {
        Check.equal("a step taken once ready", 10, waitFor(new Form() {
            int spin() {
                int i;
                for (i = 0; i < 10;) {
                    if (ready) {
                        i++;
                    }
                }
                return i;
            }
        }, true));
        Check.equal("a continue past the step until ready", 32, waitFor(new Form() {
            int spin() {
                int i = 0;
                while (i < 32) {
                    if (!ready) {
                        continue;
                    }
                    i++;
                }
                return i;
            }
        }, true));
        // The guard of a loop that checks only its latch for null counts n - i = 20 turns, but
        // the index passes 2^31 - 1 and wraps on its third step, so the loop goes round until
        // the latch opens.
        Check.equal("an index stepped past the largest int until the latch opens", 1, waitFor(new Form() {
            int spin() {
                Latch latch = LATCH;
                int n = top;
                for (int i = n - 20; i < n; i += 8) {
                    if (latch.open) {
                        return 1;
                    }
                }
                return 0;
            }
        }, true));
        // A loop of a few turns inside one that ends only once ready: the outer loop gives way.
        Check.equal("loops of few turns repeated until ready", 1, waitFor(new Form() {
            int spin() {
                int[] a = new int[4];
                int n = a.length;
                do {
                    for (int i = 0; i < n; i++) {
                        a[i]++;
                    }
                } while (!ready);
                return a[0] == a[3] ? 1 : 0;
            }
        }, true));
        Check.equal("a search stopped from outside", 1, waitFor(new Form() {
            int spin() {
                search(40);
                return 1;
            }
        }, false));
        Check.equal("recursion stopped from outside", 1, waitFor(new Form() {
            int spin() {
                fibonacci(90);
                return 1;
            }
        }, false));
        Check.equal("a character searched for until ready", 4, waitFor(new Form() {
            int spin() {
                int at;
                while ((at = (ready ? "done!" : "waiting").indexOf('!', 0)) < 0) {
                    // the search is the loop's only call
                }
                return at;
            }
        }, true));
        Check.equal("objects made until ready", 1, waitFor(new Form() {
            int spin() {
                Object last;
                do {
                    last = new Object();
                } while (!ready);
                return last != null ? 1 : 0;
            }
        }, true));
        Check.equal("a buffer appended to until ready", 1, waitFor(new Form() {
            int spin() {
                StringBuffer b = new StringBuffer();
                do {
                    b.setLength(0);
                    b.append('x');
                } while (!ready);
                return b.length();
            }
        }, true));
    }

    abstract static class Form {
        abstract int spin();
    }

    /**
     * Runs the form while another thread sleeps a little, then sets `ready` (or `stop`); the
     * form's answer.
     */
    static int waitFor(Form form, final boolean opens) throws InterruptedException {
        ready = false;
        stop = false;
        LATCH.open = false;
        Thread opener = new Thread() {
            public void run() {
                try {
                    Thread.sleep(20);
                } catch (InterruptedException e) {
                    // opens at once
                }
                if (opens) {
                    ready = true;
                    LATCH.open = true;
                } else {
                    stop = true;
                }
            }
        };
        opener.start();
        int answer = form.spin();
        opener.join();
        return answer;
    }

    static int search(int depth) {
        int n = 0;
        for (int d = 0; d < 8; d++) {
            if (stop) {
                return n;
            }
            n += depth > 0 ? search(depth - 1) : 1;
        }
        return n;
    }

    static int fibonacci(int n) {
        if (stop) {
            return 0;
        }
        return n < 2 ? n : fibonacci(n - 1) + fibonacci(n - 2);
    }
}
