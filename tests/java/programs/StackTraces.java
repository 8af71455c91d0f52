// Stack traces as printStackTrace prints them: program methods by name from the throw point
// outwards, a library method, the platform's own methods (private ones and those of classes
// without member records) by name too, and the frames of a static initialiser.
public class StackTraces {
  static class Late {
    static int value = Integer.parseInt("late");
  }

  public static void main(String[] args) {
    try {
      outer();
    } catch (RuntimeException e) {
      e.printStackTrace();
    }
    try {
      Integer.parseInt("x");
    } catch (NumberFormatException e) {
      e.printStackTrace();
    }
    try {
      "x".getBytes("no such encoding");
    } catch (java.io.UnsupportedEncodingException e) {
      e.printStackTrace();
    }
    new Error("made, not thrown").printStackTrace();
    System.out.println(Late.value);
  }

  static void outer() {
    inner();
  }

  static void inner() {
    throw new IllegalStateException("deep");
  }
}
