// The heap that "-heapsize 1M" gives: about one megabyte in all, and allocations beyond it end
// in OutOfMemoryError where the full heap would have held them.
public class HeapSize {
  public static void main(String[] args) {
    long total = Runtime.getRuntime().totalMemory();
    System.out.println("total within 1M " + (total > 900 * 1024 && total <= 1024 * 1024));
    byte[][] kept = new byte[32][];
    int held = 0;
    try {
      for (; held < kept.length; held++) {
        kept[held] = new byte[64 * 1024];
      }
    } catch (OutOfMemoryError e) {
      kept = null;
    }
    System.out.println("64K blocks held before running out: fewer than 16 " + (held < 16));
  }
}
