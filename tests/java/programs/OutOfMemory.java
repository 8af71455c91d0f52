// OutOfMemoryError is raised when the heap cannot hold a request, can be caught, and the
// program goes on once it drops what filled the heap, as often as it likes.
public class OutOfMemory {
  static Object[] fill() {
    Object[] chain = null;
    for (;;) {
      Object[] block = new Object[16 * 1024];
      block[0] = chain;
      chain = block;
    }
  }

  static int length(Object[] chain) {
    int n = 0;
    for (Object[] p = chain; p != null; p = (Object[]) p[0]) n++;
    return n;
  }

  public static void main(String[] args) {
    try {
      int[] huge = new int[64 * 1024 * 1024];
      System.out.println("huge array " + huge.length);
    } catch (OutOfMemoryError e) {
      System.out.println("huge array: OutOfMemoryError");
    }
    for (int round = 0; round < 3; round++) {
      try {
        fill();
        System.out.println("filled without error");
      } catch (OutOfMemoryError e) {
        System.out.println("round " + round + ": OutOfMemoryError");
      }
      Object[] chain = null;
      for (int i = 0; i < 20; i++) {
        Object[] block = new Object[16 * 1024];
        block[0] = chain;
        chain = block;
      }
      System.out.println("recovered " + length(chain));
    }
  }
}
