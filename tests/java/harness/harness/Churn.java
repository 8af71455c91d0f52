package harness;

/**
 * A thread that builds, checks and drops small linked structures until told to stop, so that
 * collections find it suspended with a half-built structure on its stack. It yields in the
 * middle of every structure; a node whose contents changed behind its back is counted as
 * damage.
 */
final class Churn extends Thread {
    private static final int NODES = 12;

    private static volatile boolean stopping;

    private final int seed;
    private int damaged;

    private static final class Node {
        final int value;
        final int[] copies;
        final Node next;

        Node(int value, Node next) {
            this.value = value;
            this.copies = new int[] {value, ~value};
            this.next = next;
        }
    }

    Churn(int seed) {
        this.seed = seed;
    }

    /** Starts count threads beside the tests. */
    static Churn[] startAll(int count) {
        Churn[] threads = new Churn[count];
        for (int i = 0; i < count; i++) {
            threads[i] = new Churn(i * 1000);
            threads[i].start();
        }
        return threads;
    }

    /** Stops the threads, waits for their end and returns the damage they found. */
    static int stopAll(Churn[] threads) {
        stopping = true;
        int damaged = 0;
        for (int i = 0; i < threads.length; i++) {
            while (threads[i].isAlive()) {
                try {
                    threads[i].join();
                } catch (InterruptedException e) {
                    // keep waiting: the thread ends at its next round
                }
            }
            damaged += threads[i].damaged;
        }
        return damaged;
    }

    public void run() {
        int round = seed;
        while (!stopping) {
            Node list = build(round, null, NODES / 2);
            Thread.yield();
            list = build(round + NODES / 2, list, NODES - NODES / 2);
            check(list, round + NODES - 1);
            round += NODES;
            Thread.yield();
        }
    }

    private static Node build(int first, Node list, int count) {
        for (int i = 0; i < count; i++) {
            list = new Node(first + i, list);
        }
        return list;
    }

    private void check(Node list, int last) {
        int expected = last;
        for (Node n = list; n != null; n = n.next) {
            if (n.value != expected || n.copies[0] != expected || n.copies[1] != ~expected) {
                damaged++;
            }
            expected--;
        }
        if (expected != last - NODES) {
            damaged++;
        }
    }
}
