import com.vorx.vm.NativeResource;

// Objects holding native resources get their release called exactly once, after a
// collection found them unreachable; a release may allocate, and one that throws ends
// quietly, as does one that fills the heap (its OutOfMemoryError ends that release alone,
// the program goes on; one more does so among the releases at the end). The objects are made, counted and dropped in methods of their own and main never
// holds them, so that no register or frame word left over from using them still names one
// when the collection runs (the kernel keeps whatever such words point to). One resource
// lives to the end: the class side's end releases it on the native thread, where class code
// finds a Thread object of its own.
public class NativeResources {
  static int released;
  static int idSum;
  static StringBuffer log = new StringBuffer();

  static class Resource implements NativeResource {
    int id;
    int[] payload = new int[8];

    Resource(int id) {
      this.id = id;
      payload[7] = id;
    }

    public void release() {
      released++;
      idSum += id + payload[7];
      log.append("released ").append(id);
      log.setLength(0);
    }
  }

  static class Failing implements NativeResource {
    public void release() {
      released++;
      throw new RuntimeException("release failed");
    }
  }

  // Allocates until the heap is full: the OutOfMemoryError is thrown inside the clean-up.
  static class Hungry implements NativeResource {
    public void release() {
      released++;
      Object[] chain = null;
      while (true) {
        Object[] link = new Object[16384];
        link[0] = chain;
        chain = link;
      }
    }
  }

  static void report(String when) {
    System.out.println(when + ": " + released + " released, id sum " + idSum);
  }

  static Resource[] kept;

  static void make() {
    kept = new Resource[10];
    for (int i = 0; i < 10; i++) {
      Resource r = new Resource(i);
      if (i % 2 == 0) kept[i] = r;
    }
  }

  static int countHeld() {
    int held = 0;
    for (int i = 0; i < kept.length; i++) {
      if (kept[i] != null && kept[i].payload[7] == i) held++;
    }
    return held;
  }

  static void dropKept() {
    kept = null;
  }

  static Thread mainThread;
  static NativeResource lastOne;
  static NativeResource lastHungry;

  static class Last implements NativeResource {
    public void release() {
      Thread current = Thread.currentThread();
      System.out.println("released at the end, on a thread of its own: "
          + (current != null && current != mainThread));
    }
  }

  static void dropFailing() {
    new Failing();
  }

  static void dropHungry() {
    new Hungry();
  }

  public static void main(String[] args) {
    mainThread = Thread.currentThread();
    lastOne = new Last();
    lastHungry = new Hungry();
    make();
    System.out.println("made");
    System.gc();
    report("first gc");
    System.gc();
    report("second gc");
    System.out.println("held " + countHeld());
    dropFailing();
    System.out.println("failing made");
    System.gc();
    report("failing one");
    dropHungry();
    System.gc();
    System.out.println("allocates after it: " + new int[1000].length);
    dropKept();
    System.gc();
    report("all dropped");
    System.gc();
    report("again");
  }
}
