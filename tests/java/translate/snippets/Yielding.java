package snippets;

/**
 * Loops and calls by where they give way to other threads: loops whose step some turns skip
 * (they may run for ever while another thread is to set what ends them), loops of a few
 * turns on every way round, methods that recurse or only call, and leaves.
 */
public class Yielding {
    static volatile boolean ready;
    static volatile boolean stop;
    static int visited;

    /** The step only once ready: no bound on the turns. */
    static int conditionalStep() {
        int i;
        for (i = 0; i < 10;) {
            if (ready) {
                i++;
            }
        }
        return i;
    }

    /** A continue past the step until ready. */
    static int continuePastStep(int x) {
        int i = 0;
        int s = 0;
        while (i < 32) {
            if (!ready) {
                continue;
            }
            s += x;
            i++;
        }
        return s;
    }

    /** A switch in the body whose other cases leave the step out until ready. */
    static int switchPastStep(int x) {
        int s = 0;
        int i;
        for (i = 0; i < 8;) {
            switch (ready ? 0 : x) {
                case 0:
                    i++;
                    break;
                case 1:
                    s++;
                    break;
                default:
                    s--;
            }
        }
        return s + i;
    }

    /** A step on every turn whatever the body's test says: 16 turns. */
    static int everyTurn(int x) {
        int s = 0;
        for (int i = 0; i < 16; i++) {
            if (ready) {
                s += x;
            } else {
                s -= i;
            }
        }
        return s;
    }

    /** Eight turns, each calling a leaf. */
    static int callsInShortLoop(int x) {
        int s = 0;
        for (int d = 0; d < 8; d++) {
            s += leaf(x, d);
        }
        return s;
    }

    /** A search of eight directions a turn, to any depth, until stopped. */
    static int search(int depth) {
        int n = 0;
        for (int d = 0; d < 8; d++) {
            if (stop) {
                return n;
            }
            visited++;
            n += depth > 0 ? search(depth - 1) : 1;
        }
        return n;
    }

    /** Recursion without a loop. */
    static int fibonacci(int n) {
        if (stop) {
            return 0;
        }
        return n < 2 ? n : fibonacci(n - 1) + fibonacci(n - 2);
    }

    /** Only calls. */
    static int relay(int x) {
        return leaf(x, 1) + leaf(x, 2);
    }

    static int leaf(int x, int d) {
        return x * 8 + d;
    }

    /** Invokes that all compile to code in place, which calls no method. */
    static int readsInPlace(String s) {
        return s.length() + s.charAt(0);
    }

    /** The same reads and a call. */
    static int readsAndCalls(String s) {
        return s.length() + leaf(s.charAt(0), 1);
    }
}
