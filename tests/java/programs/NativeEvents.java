// The native-event dispatcher end to end: requests answered with a value or a throwable,
// and a flood of events posted from another OS thread, delivered to two listeners of one
// id in order and without loss, while one listener stalls long enough for the dispatcher's
// ring to reach its limit (the events wait in their upcall queue meanwhile) and the other
// throws now and then.
import com.vorx.vm.NativeEventDispatcher;
import com.vorx.vm.NativeEventItem;
import com.vorx.vm.NativeEventListener;

public class NativeEvents {
  static native void postFromAnotherThread(int eventId, int count);

  static int count;

  static class Counter implements NativeEventListener {
    final boolean slow;
    int received;
    String fault = "none";

    Counter(boolean slow) {
      this.slow = slow;
    }

    public void event(int key, int x, Object y) {
      if (x != received) fault = "event " + x + " where " + received + " was due";
      String shape = y == null ? "none" : y instanceof int[] ? "int" : "pair";
      if (!shape.equals(new String[] {"none", "int", "pair"}[x % 3])) fault = "shape " + shape + " at " + x;
      if (y instanceof Object[]) {
        Object[] pair = (Object[]) y;
        if (((int[]) pair[0])[0] != x || !pair[1].equals("e" + x)) fault = "arguments at " + x;
      }
      synchronized (this) {
        received++;
        notifyAll();
      }
      if (slow && x % 1000 == 0) {
        try {
          Thread.sleep(100);  // meanwhile the ring fills up to its limit of 2047 items
        } catch (InterruptedException e) {
        }
      }
      if (!slow && x % 500 == 7) throw new RuntimeException("dropped");
    }

    public void request(NativeEventItem item) {
    }

    synchronized void awaitAll() throws InterruptedException {
      while (received < count) wait();
    }
  }

  static void requests() {
    NativeEventDispatcher dispatcher = NativeEventDispatcher.getInstance();
    dispatcher.register(900, new NativeEventListener() {
      public void event(int key, int x, Object y) {
      }

      public void request(NativeEventItem item) {
        item.reply(item.x() * 2 + ((String) item.y()).length());
      }
    });
    dispatcher.register(901, new NativeEventListener() {
      public void event(int key, int x, Object y) {
      }

      public void request(NativeEventItem item) {
        throw new SecurityException("refused " + item.x());
      }
    });
    String thrown;
    try {
      NativeEventDispatcher.waitFor(901, 5, null, null);
      thrown = "nothing";
    } catch (SecurityException e) {
      thrown = e.getMessage();
    }
    System.out.println("requests " + NativeEventDispatcher.waitFor(900, 20, "abc", null) + " " + thrown
        + " unregistered " + NativeEventDispatcher.waitFor(902, 1, null, null));

    // A hundred more keys: the registration table doubles on the way and every key still
    // reaches its own listener; a removed key reaches none.
    for (int key = 2000; key < 2100; key++) {
      final int own = key;
      dispatcher.register(key, new NativeEventListener() {
        public void event(int k, int x, Object y) {
        }

        public void request(NativeEventItem item) {
          item.reply(own == item.key() ? item.x() + 1 : -1000);
        }
      });
    }
    int wrong = 0;
    for (int key = 2000; key < 2100; key++) {
      if (NativeEventDispatcher.waitFor(key, key, null, null) != key + 1) wrong++;
    }
    dispatcher.unregister(900);
    System.out.println("many keys, wrong answers " + wrong + "; after unregistering "
        + NativeEventDispatcher.waitFor(900, 20, "abc", null));
  }

  static void flood() throws InterruptedException {
    NativeEventDispatcher dispatcher = NativeEventDispatcher.getInstance();
    Counter slow = new Counter(true);
    Counter throwing = new Counter(false);
    dispatcher.register(910, slow);
    dispatcher.register(910, throwing);
    postFromAnotherThread(910, count);
    slow.awaitAll();
    throwing.awaitAll();
    System.out.println("flood " + (slow.received == count) + " " + slow.fault + ", "
        + (throwing.received == count) + " " + throwing.fault);
  }

  // The argument is the number of events in the flood: above 2047 the ring reaches its limit.
  public static void main(String[] args) throws InterruptedException {
    count = Integer.parseInt(args[0]);
    requests();
    flood();
    System.exit(0);  // the dispatcher's thread never ends by itself
  }
}
