import java.lang.ref.WeakReference;

// Weak references answer their referent while it is strongly reachable, and null once a
// collection found it unreachable; clear() drops it at once.
public class WeakRefs {
  static WeakReference[] refs = new WeakReference[60];
  static Object[] holders = new Object[60];

  static void make() {
    for (int i = 0; i < refs.length; i++) {
      int[] referent = new int[i + 1];
      referent[0] = i;
      holders[i] = referent;
      refs[i] = new WeakReference(referent);
    }
  }

  static String census() {
    int alive = 0;
    int sound = 0;
    for (int i = 0; i < refs.length; i++) {
      int[] referent = (int[]) refs[i].get();
      if (referent != null) {
        alive++;
        if (referent[0] == i && referent.length == i + 1 && referent == holders[i]) sound++;
      }
    }
    return alive + " alive, " + sound + " held";
  }

  static void churn() {
    Object list = null;
    for (int i = 0; i < 100000; i++) list = new Object[] {list, null};
  }

  public static void main(String[] args) {
    make();
    System.out.println("before: " + census());
    for (int i = 0; i < holders.length; i++) {
      if (i % 3 != 0) holders[i] = null;
    }
    System.gc();
    System.out.println("after gc: " + census());
    churn();
    System.gc();
    System.out.println("after churn: " + census());
    for (int i = 0; i < holders.length; i += 2) holders[i] = null;
    System.gc();
    System.out.println("half dropped: " + census());
    WeakReference explicit = new WeakReference(holders[3]);
    explicit.clear();
    System.out.println("cleared: " + (explicit.get() == null) + " " + (holders[3] != null));
    holders = new Object[60];
    System.gc();
    System.out.println("all dropped: " + census());
  }
}
