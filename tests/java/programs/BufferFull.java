// A reused buffer's short line read out with the heap full: with no room for the copy's
// array, and with room for the array alone, toString raises OutOfMemoryError and leaves the
// buffer's lock free and its text whole; with room for both it answers the line, as it does
// once the heap is released.
public class BufferFull {
  private static Object[] chain;
  /** Arrays of one element, a granule each, made before the heap is filled. */
  private static Object[][] spares = new Object[2][];

  /** Fills the heap with a chain of arrays in halving sizes, down to arrays of one. */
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

  /** Drops `granules` of the spares made before the heap was filled, and collects. */
  static void free(int granules) {
    for (int i = 0; i < granules; i++) {
      spares[i] = null;
    }
    System.gc();
  }

  public static void main(String[] args) throws InterruptedException {
    final StringBuffer b = new StringBuffer(16);
    b.append("shared");
    b.toString();
    b.setLength(0);
    b.append("line");
    String[] results = new String[3];
    for (int granules = 0; granules < results.length; granules++) {
      String result;
      for (int i = 0; i < spares.length; i++) {
        spares[i] = new Object[1];
      }
      fill();
      if (granules > 0) {
        free(granules);
      }
      try {
        result = b.toString();
      } catch (OutOfMemoryError e) {
        result = "OutOfMemoryError";
      }
      chain = null;
      spares[0] = null;
      spares[1] = null;
      results[granules] = result;
    }
    for (int granules = 0; granules < results.length; granules++) {
      System.out.println("toString with " + granules + " granules free: " + results[granules]);
    }
    final String[] seen = new String[1];
    Thread other = new Thread() {
      public void run() {
        synchronized (b) {
          seen[0] = b.toString();
        }
      }
    };
    other.start();
    other.join();
    System.out.println("another thread after them: " + seen[0] + ", this one: " + b.toString());
  }
}
