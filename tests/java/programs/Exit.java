// Ends the class side with System.exit from inside a try block: neither the finally block
// nor anything after the call runs, and the status becomes the process's.
public class Exit {
  public static void main(String[] args) {
    System.out.println("before");
    try {
      System.exit(3);
      System.out.println("after exit");
    } finally {
      System.out.println("finally");
    }
    System.out.println("end of main");
  }
}
