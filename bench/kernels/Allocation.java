/** Allocation of short-lived objects and arrays: lists built and dropped. */
final class Allocation {
    static final class Node {
        final int value;
        final Node next;

        Node(int value, Node next) {
            this.value = value;
            this.next = next;
        }
    }

    static int run(int repeats) {
        int sum = 0;
        for (int r = 0; r < repeats; r++) {
            for (int round = 0; round < 20; round++) {
                Node list = null;
                for (int i = 0; i < 1000; i++) {
                    list = new Node(i, list);
                }
                int[] counts = new int[16 + round];
                for (Node n = list; n != null; n = n.next) {
                    counts[n.value % counts.length]++;
                }
                sum += counts[round] + list.value;
            }
        }
        return sum;
    }
}
