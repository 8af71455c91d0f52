import com.vorx.io.JarFile;
import com.vorx.io.NativeFile;
import com.vorx.suite.CompileException;
import com.vorx.suite.SuiteCompiler;
import com.vorx.util.ProgressListener;

/**
 * The suite compiler within one very large method (/huge.jar: one class whose static
 * initialiser is about 28 000 bytecodes). While the class compiles, a thread that sleeps a
 * millisecond at a time keeps running: its longest gap stays under half of the class's
 * compile time (one step for the whole method would make the gap the whole time). A compile
 * cancelled while it is inside that method ends soon after, with reason 0 and no store; the
 * next compile runs and its code gives the array's values.
 */
public class CompileYields implements ProgressListener {
  static final Object lock = new Object();
  static boolean stop;
  static boolean watching;
  static long longestGap;
  static long lastTick;

  /** Cancels at the first call once the class's compile has begun. */
  final boolean cancelling;
  int last = -1;
  int distinct;
  long compileStart;
  long compileEnd;
  long cancelledAt;

  CompileYields(boolean cancelling) {
    this.cancelling = cancelling;
  }

  /**
   * The class's compile runs from the call after its definition and link (the second
   * percentage reported) to the call that counts it compiled (the fourth); the calls between
   * repeat a percentage.
   */
  public boolean progress(int percent) {
    long now = System.currentTimeMillis();
    if (percent == last) {
      return !cancel(now);
    }
    last = percent;
    distinct++;
    if (distinct == 2) {
      compileStart = now;
      synchronized (lock) {
        watching = true;
        longestGap = 0;
      }
      return true;
    }
    if (distinct == 4) {
      compileEnd = now;
      synchronized (lock) {
        watching = false;
        longestGap = Math.max(longestGap, now - lastTick);
      }
    }
    return distinct < 2 || !cancel(now);
  }

  private boolean cancel(long now) {
    if (!cancelling || cancelledAt != 0) {
      return false;
    }
    cancelledAt = now;
    return true;
  }

  public static void main(String[] args) throws Throwable {
    lastTick = System.currentTimeMillis();
    Thread ticking = new Thread() {
      public void run() {
        synchronized (lock) {
          lastTick = System.currentTimeMillis();
        }
        while (true) {
          try {
            Thread.sleep(1);
          } catch (InterruptedException e) {
            return;
          }
          long now = System.currentTimeMillis();
          synchronized (lock) {
            if (stop) {
              return;
            }
            if (watching && now - lastTick > longestGap) {
              longestGap = now - lastTick;
            }
            lastTick = now;
          }
        }
      }
    };
    ticking.start();

    CompileYields cancelling = new CompileYields(true);
    long answered = 0;
    try {
      SuiteCompiler.compileToStore(JarFile.openPath("/huge.jar"), "/huge.obj", cancelling);
      System.out.println("not cancelled");
    } catch (CompileException e) {
      answered = System.currentTimeMillis();
      System.out.println("cancelled within the method: reason " + e.reason + ", store "
          + NativeFile.isFile("/huge.obj"));
    }

    CompileYields listener = new CompileYields(false);
    SuiteCompiler.compileInMemory(JarFile.openPath("/huge.jar"), listener, 0);
    long compile = listener.compileEnd - listener.compileStart;
    long gap;
    synchronized (lock) {
      gap = longestGap;
      stop = true;
    }
    ticking.join();
    System.out.println("the other thread ran all through the method's compile: "
        + (gap * 2 < compile));
    System.out.println("the cancel was answered within the method: "
        + ((answered - cancelling.cancelledAt) * 2 < compile));

    int s = 0;
    for (int i = 0; i < 7000; i++) {
      s = s * 31 + (int) ((i * 2654435761L + 12345) % 2147483647L);
    }
    String got = Class.forName("Huge").newInstance().toString();
    System.out.println("the compiled initialiser filled the array: " + got.equals("7000 " + s));
  }
}
