// Run with -Xexcept: every exception thrown or trapped is reported before its handler runs.
public class ThrowTrace {
  public static void main(String[] args) {
    System.out.println(args.length + " " + args[0]);
    try {
      throw new IllegalStateException("traced");
    } catch (IllegalStateException e) {
      System.out.println("caught");
    }
    int[] none = args.length > 5 ? new int[1] : null;
    try {
      none[0] = 1;
    } catch (NullPointerException e) {
      System.out.println("caught the trap");
    }
    try {
      throw null;
    } catch (NullPointerException e) {
      System.out.println("caught throw null");
    }
  }
}
