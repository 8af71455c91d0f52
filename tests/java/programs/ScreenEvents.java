// Prints every packed event word that reaches the native event queue, one line each: what
// the window's keyboard and pointer become. Like the application manager, it ends when the
// platform asks the class side to stop (the window closed, or SIGTERM).
import com.vorx.midp.NativeEventQueue;
import com.vorx.midp.PackedEvent;
import com.vorx.vm.VMStartup;
import com.vorx.vm.WaitableEvent;

public class ScreenEvents {
  public static void main(String[] args) {
    new Thread() {
      public void run() {
        WaitableEvent requests = VMStartup.getRunStateEvent();
        for (;;) {
          requests.waitFor(0);
          if (requests.resultB() == 0) {
            System.out.println("stop requested");
            System.exit(0);
          }
        }
      }
    }.start();
    NativeEventQueue q = NativeEventQueue.create();
    NativeEventQueue.registerWithNative(q);
    System.out.println("ready");
    for (;;) {
      q.waitForEvent(0);
      for (int e = q.take(); e != PackedEvent.NO_EVENT; e = q.take()) System.out.println("event " + e);
    }
  }
}
