package run;

// Compiled, then left out of the JAR.
public class Gone {
  public static int answer() {
    return 42;
  }
}
