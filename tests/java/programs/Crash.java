// Ends in a fault three Java frames deep: with the argument "overflow" a native overflows
// its kernel stack, with "compiled" compiled code calls a method of an object at an unmapped
// address, otherwise a native writes to an unmapped address. The crash report names the
// frames.
public class Crash {
  static native void fault(int kind);

  // A reference to an unmapped address.
  static native Object unmapped();

  static void deeper(String kind, int depth) {
    if (depth > 0) {
      deeper(kind, depth - 1);
    } else if (kind.equals("compiled")) {
      unmapped().hashCode();
    } else {
      fault(kind.equals("overflow") ? 1 : 0);
    }
  }

  public static void main(String[] args) {
    System.out.println("before");
    deeper(args.length > 0 ? args[0] : "write", 1);
    System.out.println("not reached");
  }
}
