// Allocation-heavy work whose results do not depend on where objects live: lists built
// and dropped, trees, string churn and arrays of arrays, together several times the heap's
// size, with identity hashes that must survive every move.
public class GcChurn {
  static final class Node {
    Node next;
    int value;

    Node(Node next, int value) {
      this.next = next;
      this.value = value;
    }
  }

  static final class Tree {
    Tree left;
    Tree right;
    int value;
  }

  static Tree tree(int depth, int value) {
    Tree t = new Tree();
    t.value = value;
    if (depth > 0) {
      t.left = tree(depth - 1, 2 * value);
      t.right = tree(depth - 1, 2 * value + 1);
    }
    return t;
  }

  static long sum(Tree t) {
    return t == null ? 0 : t.value + sum(t.left) + sum(t.right);
  }

  // Lists of 5000 nodes built and dropped; every tenth one stays, chained to the others.
  static void lists() {
    long total = 0;
    Node kept = null;
    for (int round = 0; round < 100; round++) {
      Node head = null;
      for (int i = 0; i < 5000; i++) head = new Node(head, i ^ round);
      long s = 0;
      int n = 0;
      Node last = null;
      for (Node p = head; p != null; p = p.next) {
        s += p.value;
        n++;
        last = p;
      }
      total = total * 31 + s + n;
      if (round % 10 == 0) {
        last.next = kept;
        kept = head;
      }
    }
    int keptNodes = 0;
    long keptSum = 0;
    for (Node p = kept; p != null; p = p.next) {
      keptNodes++;
      keptSum += p.value;
    }
    System.out.println("lists " + total + " kept " + keptNodes + " " + keptSum);
  }

  // Trees of 32767 nodes; one built first stays for the whole run.
  static void trees() {
    Tree old = tree(12, 1);
    long total = 0;
    for (int round = 0; round < 12; round++) total += sum(tree(14, round + 1));
    System.out.println("trees " + total + " old " + sum(old));
  }

  static void strings() {
    int hash = 0;
    String keep = "";
    for (int i = 0; i < 20000; i++) {
      StringBuffer b = new StringBuffer();
      b.append("item-").append(i).append('/').append(i * 7);
      String s = b.toString();
      String part = s.substring(5, s.indexOf('/'));
      hash = hash * 31 + s.hashCode() + part.length();
      if (i % 1000 == 0) keep = keep.concat(part).concat(",");
    }
    System.out.println("strings " + hash + " " + keep);
  }

  static void arrays() {
    long total = 0;
    for (int round = 0; round < 60; round++) {
      int[][] grid = new int[200][100];
      for (int y = 0; y < 200; y++) {
        for (int x = 0; x < 100; x += 7) grid[y][x] = x * y + round;
      }
      long[][][] cube = new long[10][10][10];
      cube[round % 10][3][round % 7] = round;
      Object[][] jagged = new Object[50][];
      for (int i = 0; i < 50; i++) {
        jagged[i] = new Object[i];
        if (i > 0) jagged[i][i - 1] = grid[i];
      }
      for (int y = 0; y < 200; y++) total += grid[y][round % 100];
      total += cube[round % 10][3][round % 7] + ((int[]) jagged[49][48])[98];
    }
    System.out.println("arrays " + total);
  }

  public static void main(String[] args) {
    Object[] watched = new Object[16];
    int[] hashes = new int[16];
    for (int i = 0; i < 16; i++) {
      if (i % 2 == 0) {
        watched[i] = new int[i];
      } else {
        watched[i] = new StringBuffer();
      }
      hashes[i] = System.identityHashCode(watched[i]);
    }
    lists();
    trees();
    strings();
    arrays();
    boolean stable = true;
    for (int i = 0; i < 16; i++) stable &= hashes[i] == System.identityHashCode(watched[i]);
    System.out.println("identity hashes stable " + stable);
  }
}
