import com.vorx.vm.VMStartup;
import com.vorx.vm.WaitableEvent;

// The run-state hand-shake as the application manager drives it: the platform's request
// (running, at every start) arrives through the run-state event; up to running, down to
// paused and back, then stopped with a status that would ask for a restart; the class side
// still runs to its end, and its end status 4 decides: no new start.
public class RunState {
  public static void main(String[] args) {
    // Every start requests running; the request was signalled when the class side began.
    WaitableEvent requests = VMStartup.getRunStateEvent();
    System.out.println("platform requests " + requests.waitFor(0) + " " + requests.resultB());
    System.out.println("to running " + VMStartup.requestRunState(3, 0));
    VMStartup.enterRunState(3, 0);
    System.out.println("again " + VMStartup.requestRunState(3, 0));
    System.out.println("to paused " + VMStartup.requestRunState(1, 0));
    VMStartup.enterRunState(1, 0);
    System.out.println("back to running " + VMStartup.requestRunState(3, 0));
    VMStartup.enterRunState(3, 0);
    System.out.println("to stopped " + VMStartup.requestRunState(0, 2));
    VMStartup.enterRunState(0, 2);
    System.out.println("stopped, still running");
    System.exit(4);
  }
}
