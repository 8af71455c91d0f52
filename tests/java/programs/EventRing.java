// The native event queue end to end: a ring of 255 usable slots on either path (class code
// alone, and shared with native writers), words dropped once it is full, native posts
// dropped while no queue is registered, and a stress run in which an OS thread posts
// numbered words while a second class thread puts numbered words of its own into the same
// queue and the reader sleeps whenever the ring is empty: every word of both arrives once,
// each writer's in order.
import com.vorx.midp.NativeEventQueue;
import com.vorx.midp.PackedEvent;

public class EventRing {
  /**
   * Starts an OS thread that posts count words (n << 4 | 10), each again until it fits, and
   * leaves room in the ring for the class thread's words.
   */
  static native void startPoster(int count);

  /** One native post; false when it was dropped. */
  static native boolean postOnce(int word);

  static int failures;

  static void check(boolean ok, String what) {
    if (!ok) {
      failures++;
      System.out.println("FAIL " + what);
    }
  }

  static void capacity(NativeEventQueue q, String name) {
    for (int i = 0; i < 255; i++) q.putDirect((i << 4) | 11);
    q.putDirect((255 << 4) | 11);
    int taken = 0;
    for (int e = q.take(); e != PackedEvent.NO_EVENT; e = q.take()) {
      check(e == ((taken << 4) | 11), name + ": word " + taken);
      taken++;
    }
    check(taken == 255, name + ": " + taken + " words held");
    check(q.isEmpty(), name + ": empty after draining");
    System.out.println(name + ": 255 held, the 256th dropped");
  }

  public static void main(String[] args) throws Exception {
    final int count = Integer.parseInt(args[0]);
    final int classWords = count / 10;

    capacity(NativeEventQueue.create(), "class queue");
    final NativeEventQueue q = NativeEventQueue.create();
    check(!postOnce(10), "a post without a registered queue is dropped");
    NativeEventQueue.registerWithNative(q);
    capacity(q, "shared queue");
    check(postOnce((1 << 4) | 10), "a native post is queued");
    check(q.take() == ((1 << 4) | 10), "the native post is read back");

    Thread classWriter = new Thread() {
      public void run() {
        for (int n = 0; n < classWords; n++) {
          q.putDirect((n << 4) | 13);
          Thread.yield();
        }
      }
    };
    startPoster(count);
    classWriter.start();
    int nativeNext = 0, classNext = 0;
    while (nativeNext < count || classNext < classWords) {
      int e = q.take();
      if (e == PackedEvent.NO_EVENT) {
        q.waitForEvent(0);
        continue;
      }
      if ((e & PackedEvent.TYPE_MASK) == 10) {
        if (e >> 4 != nativeNext) {
          check(false, "native word " + (e >> 4) + " where " + nativeNext + " was due");
          break;
        }
        nativeNext++;
      } else {
        if (e >> 4 != classNext) {
          check(false, "class word " + (e >> 4) + " where " + classNext + " was due");
          break;
        }
        classNext++;
      }
    }
    classWriter.join();
    check(q.isEmpty(), "nothing more after the last word");
    System.out.println("stress: " + nativeNext + " native and " + classNext + " class words in order");
    NativeEventQueue.unregisterFromNative();
    check(!postOnce(10), "a post after unregistering is dropped");
    q.putDirect(PackedEvent.STOP);
    check(q.take() == PackedEvent.STOP, "the stop word after unregistering");
    System.out.println(failures == 0 ? "PASS" : failures + " failures");
  }
}
