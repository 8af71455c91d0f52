import java.util.Enumeration;
import javax.microedition.io.file.FileSystemRegistry;

// The file roots' events start at the registry's first use, on the heap of the code that
// uses it first: a first use that meets a full heap leaves them unstarted, so that the next
// use, with memory again, lists the roots (instead of none, for every later program of the
// process).
public class RegistryFull {
  static String roots() {
    StringBuffer b = new StringBuffer();
    for (Enumeration e = FileSystemRegistry.listRoots(); e.hasMoreElements(); ) {
      b.append(e.nextElement()).append(';');
    }
    return b.toString();
  }

  static String firstUse() {
    HeapFill.fill();
    try {
      FileSystemRegistry.listRoots();
      return "listed";
    } catch (OutOfMemoryError e) {
      return "OutOfMemoryError";
    } finally {
      HeapFill.release();
    }
  }

  public static void main(String[] args) {
    System.out.println("first use with the heap full: " + firstUse());
    System.out.println("roots: " + roots());
  }
}
