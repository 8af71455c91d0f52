// The heap filled for a test program that must meet a full heap: a chain of arrays, each
// holding the next, allocated in halving sizes until not even the smallest fits. The chain
// stays reachable (and the heap full) until release.
final class HeapFill {
  private static Object[] chain;

  private HeapFill() {
  }

  static void fill() {
    chain = new Object[1];
    Object[] last = chain;
    for (int size = 4096; size > 0; ) {
      try {
        Object[] block = new Object[size];
        last[0] = block;
        last = block;
      } catch (OutOfMemoryError e) {
        size /= 2;
      }
    }
  }

  static void release() {
    chain = null;
  }
}
