import com.vorx.vm.VMGlobals;

// The kernel's globals as class code reads them: the image descriptor's accessors and the
// compiler's table of int pairs, which starts empty.
public class Globals {
  public static void main(String[] args) {
    int step = VMGlobals.offsetFromBase(4096) - VMGlobals.offsetFromBase(4095);
    System.out.println("offsets step by one " + step);
    String[] interned = VMGlobals.stringSetting();
    System.out.println("intern table of " + interned.length + " buckets");
    Class[] classes = VMGlobals.imageClassTable();
    boolean found = false;
    for (int i = 0; i < classes.length; i++) {
      found |= classes[i] == "text".getClass();
    }
    System.out.println("String in the class table " + found);
    System.out.println("build identifier set " + (VMGlobals.loaderSettingA() != 0));
    System.out.println("lock side table slots " + (VMGlobals.loaderSettingB() > 0));
    System.out.println("descriptor address " + (VMGlobals.loaderSettingC() != 0));
    System.out.println("pairs " + VMGlobals.compilerTable(7, 8) + " " + VMGlobals.compilerTable(9, 10));
  }
}
