import com.vorx.vm.VMStartup;

// The run-state hand-shake as the application manager drives it: up to running (which the
// platform requests at every start), down to paused and back, then stopped with a status
// that would ask for a restart; the class side still runs to its end, and its end status 4
// decides: no new start.
public class RunState {
  public static void main(String[] args) {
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
