// A synchronized method fills the heap and re-enters its own lock, which then needs memory
// for the lock's record: the re-entry's OutOfMemoryError must leave the outer call its lock,
// so that its return releases it without an IllegalMonitorStateException. The same for a
// static synchronized method, whose lock is its class's. Each fills the heap in its own
// body, right before the re-entry.
public class ReenterFull {
  synchronized int inner() {
    return 1;
  }

  synchronized String outer() {
    try {
      HeapFill.fill();
      inner();
    } catch (OutOfMemoryError e) {
      // the re-entry's record could not be made
    }
    HeapFill.release();
    return "returned";
  }

  static synchronized int staticInner() {
    return 1;
  }

  static synchronized String staticOuter() {
    try {
      HeapFill.fill();
      staticInner();
    } catch (OutOfMemoryError e) {
      // the re-entry's record could not be made
    }
    HeapFill.release();
    return "returned";
  }

  public static void main(String[] args) {
    String result;
    try {
      result = new ReenterFull().outer();
    } catch (Throwable t) {
      result = "threw " + t.getClass().getName();
    }
    System.out.println("synchronized re-entry with the heap full: " + result);
    try {
      result = staticOuter();
    } catch (Throwable t) {
      result = "threw " + t.getClass().getName();
    }
    System.out.println("static synchronized re-entry with the heap full: " + result);
  }
}
