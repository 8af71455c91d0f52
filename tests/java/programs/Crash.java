// Ends in a fault of native code reached through three Java frames: with the argument
// "overflow" the native overflows its kernel stack, otherwise it writes to an unmapped
// address. The crash report names the frames.
public class Crash {
  static native void fault(int kind);

  static void deeper(int kind, int depth) {
    if (depth > 0) {
      deeper(kind, depth - 1);
    } else {
      fault(kind);
    }
  }

  public static void main(String[] args) {
    System.out.println("before");
    deeper(args.length > 0 && args[0].equals("overflow") ? 1 : 0, 1);
    System.out.println("not reached");
  }
}
