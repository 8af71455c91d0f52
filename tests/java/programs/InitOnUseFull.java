import com.vorx.crypto.Base64;

// A platform class initialised on first use (the cryptographic library's Base64 here) whose
// initialiser runs out of memory, because the program that used it first had filled the
// heap, is initialised by its next use once there is memory again: the platform's own
// classes do not stay failed for every later program of the process, as they never could
// when they were initialised at start-up.
public class InitOnUseFull {
  static String firstUse(byte[] data) {
    HeapFill.fill();
    try {
      return Base64.encode(data);
    } catch (OutOfMemoryError e) {
      return "OutOfMemoryError";
    } finally {
      HeapFill.release();
    }
  }

  static String use(byte[] data) {
    try {
      return Base64.encode(data);
    } catch (Throwable t) {
      return t.getClass().getName();
    }
  }

  public static void main(String[] args) {
    byte[] data = {1, 2, 3};
    System.out.println("first use with the heap full: " + firstUse(data));
    System.out.println("next use: " + use(data));
    System.out.println("and the one after: " + use(data));
  }
}
