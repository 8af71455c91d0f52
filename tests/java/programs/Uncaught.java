// Ends its main thread with an exception nobody catches.
public class Uncaught {
  public static void main(String[] args) {
    System.out.println("before");
    throw new IllegalStateException("not caught");
  }
}
