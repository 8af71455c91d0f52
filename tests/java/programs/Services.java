// The system services a program reads: the clock, the heap's figures around a collection,
// and properties from the start-up's records, the built-in table (which answers the keys
// the native defaults hold as well) and the native defaults.
public class Services {
  public static void main(String[] args) {
    long first = System.currentTimeMillis();
    long second = System.currentTimeMillis();
    System.out.println("clock " + (first > 1500000000000L) + " " + (second >= first));

    Runtime runtime = Runtime.getRuntime();
    long total = runtime.totalMemory();
    makeGarbage();
    long before = runtime.freeMemory();
    System.gc();
    long after = runtime.freeMemory();
    System.out.println("heap " + (total > 4 * 1024 * 1024 && total <= 8 * 1024 * 1024) + " " + (before <= total)
        + " collected " + (after - before >= 64 * 1024) + " " + (after <= total));

    String[] keys = {"com.vorx.ams.Main.manager", "microedition.platform", "file.separator",
        "File.localroots", "no.such.property"};
    for (int i = 0; i < keys.length; i++) {
      System.out.println(keys[i] + "=" + System.getProperty(keys[i]));
    }
    // The start-up's record: the build identifier "-version" prints, eight hexadecimal digits.
    String build = System.getProperty("vm.buildID");
    boolean hex = build != null && build.length() == 8;
    for (int i = 0; hex && i < 8; i++) {
      hex = Character.digit(build.charAt(i), 16) >= 0 && !Character.isUpperCase(build.charAt(i));
    }
    System.out.println("vm.buildID " + (hex ? "is a build identifier" : "= " + build));
  }

  private static void makeGarbage() {
    for (int i = 0; i < 8; i++) {
      byte[] block = new byte[64 * 1024];
      block[i] = 1;
    }
  }
}
