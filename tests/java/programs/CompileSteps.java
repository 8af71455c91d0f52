import com.vorx.io.JarFile;
import com.vorx.suite.SuiteCompiler;
import com.vorx.util.ProgressListener;

/**
 * The suite compiler's steps: while a class of 400 methods (/big.jar) compiles, a thread of
 * higher priority that wakes every millisecond runs at the scheduler's ticks, between the
 * progress step before the class's compile and the one after, not once at its end.
 */
public class CompileSteps {
  public static void main(String[] args) throws Throwable {
    final int[] ticks = {0};
    final boolean[] stop = {false};
    Thread counting = new Thread() {
      public void run() {
        while (!stop[0]) {
          ticks[0]++;
          try {
            Thread.sleep(1);
          } catch (InterruptedException e) {
            return;
          }
        }
      }
    };
    counting.setPriority(Thread.MAX_PRIORITY);
    final int[] atProgress = new int[8];
    ProgressListener listener = new ProgressListener() {
      int calls;
      int last = -1;

      // A repeated percentage asks again during a long step; it is no step of its own.
      public boolean progress(int percent) {
        if (percent == last) {
          return true;
        }
        last = percent;
        if (calls < atProgress.length) {
          atProgress[calls] = ticks[0];
        }
        calls++;
        return true;
      }
    };
    counting.start();
    SuiteCompiler.compileToStore(JarFile.openPath("/big.jar"), "/big.obj", listener);
    stop[0] = true;
    counting.join();
    // Progress steps: defined, linked, verified, compiled, laid out.
    System.out.println("the counting thread ran while the large class compiled: "
        + (atProgress[2] - atProgress[1] >= 3));
  }
}
