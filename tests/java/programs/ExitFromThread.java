// System.exit from a thread other than main while main waits for a thread that never
// ends: the class side ends with the status at once, and a new start (status 2 outside the
// test exit mode) runs cleanly after the abandoned threads.
public class ExitFromThread {
  public static void main(String[] args) throws InterruptedException {
    if (args.length == 0) {
      System.out.println("started again");
      return;
    }
    Thread spinner = new Thread() {
      public void run() {
        while (true) {
          Thread.yield();
        }
      }
    };
    spinner.start();
    new Thread() {
      public void run() {
        System.out.println("exiting");
        System.exit(2);
        System.out.println("still running");
      }
    }.start();
    spinner.join();
    System.out.println("spinner ended");
  }
}
