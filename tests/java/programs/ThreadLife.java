// Class-level threads end to end: start and join, names and numbers, sleep and its
// interrupt, priorities deciding who runs, the thread table's limit, and a stack that
// grows inside run() until the overflow error, which run() catches.
import com.vorx.vm.VMGlobals;

public class ThreadLife {
  static final StringBuffer log = new StringBuffer();

  static synchronized void note(String s) {
    log.append(s);
  }

  static String take() {
    String s = log.toString();
    log.setLength(0);
    return s;
  }

  static class Note extends Thread {
    final String text;

    Note(String text, int priority) {
      this.text = text;
      setPriority(priority);
    }

    public void run() {
      note(text);
    }
  }

  static void lifecycle() throws InterruptedException {
    final int[] ran = new int[1];
    Thread t = new Thread(new Runnable() {
      public void run() {
        ran[0] = Thread.currentThread().getName().length();
      }
    }, "worker");
    String before = "new " + t.isAlive();
    t.start();
    t.join();
    String second;
    try {
      t.start();
      second = "restarted";
    } catch (IllegalThreadStateException e) {
      second = "ITSE";
    }
    System.out.println("lifecycle " + before + " ran " + ran[0] + " after " + t.isAlive() + " " + second
        + " " + t + " joined again " + joinQuietly(t));
    Thread unnamed = new Thread();
    System.out.println("names " + unnamed.getName().startsWith("Thread-") + " "
        + unnamed.getName().equals(unnamed.getName()) + " never started joins " + joinQuietly(unnamed));
  }

  static String joinQuietly(Thread t) throws InterruptedException {
    t.join();
    return "ok";
  }

  // A priority-8 thread started by the priority-5 main thread runs at once; a priority-2
  // one waits until main blocks.
  static void priorities() throws InterruptedException {
    Thread low = new Note("L", 2);
    Thread high = new Note("H", 8);
    low.start();
    note("m");
    high.start();
    note("M");
    low.join();
    high.join();
    Thread inherits = new Thread();
    System.out.println("priorities " + take() + " inherited " + inherits.getPriority());
    try {
      inherits.setPriority(11);
    } catch (IllegalArgumentException e) {
      System.out.println("priority 11 refused");
    }
  }

  static void sleeping() throws InterruptedException {
    final String[] outcome = new String[1];
    Thread sleeper = new Thread() {
      public void run() {
        try {
          Thread.sleep(Long.MAX_VALUE);
          outcome[0] = "woke";
        } catch (InterruptedException e) {
          outcome[0] = "interrupted";
        }
      }
    };
    sleeper.start();
    Thread.sleep(20);
    String alive = "alive " + sleeper.isAlive();
    sleeper.interrupt();
    sleeper.join();
    Thread.currentThread().interrupt();
    String early;
    try {
      Thread.sleep(100000);
      early = "slept";
    } catch (InterruptedException e) {
      early = "at once";
    }
    Thread.sleep(1);
    System.out.println("sleep " + alive + " " + outcome[0] + ", interrupted before sleeping: " + early);
    try {
      Thread.sleep(-1);
    } catch (IllegalArgumentException e) {
      System.out.println("negative sleep refused");
    }
  }

  // Threads waiting on one lock fill the table; one more start fails, and its slot is free
  // again once the others ended. Threads never started take no slot.
  static void table() throws InterruptedException {
    Thread[] idle = new Thread[100];
    for (int i = 0; i < idle.length; i++) idle[i] = new Thread();
    final Object gate = new Object();
    final boolean[] open = new boolean[1];
    Thread[] threads = new Thread[70];
    int started = 0;
    String failure = "none";
    for (int i = 0; i < threads.length; i++) {
      threads[i] = new Thread() {
        public void run() {
          synchronized (gate) {
            while (!open[0]) {
              try {
                gate.wait();
              } catch (InterruptedException e) {
                return;
              }
            }
          }
        }
      };
      try {
        threads[i].start();
        started++;
      } catch (Error e) {
        failure = e.getClass().getName();
        break;
      }
    }
    int active = Thread.activeCount();
    synchronized (gate) {
      open[0] = true;
      gate.notifyAll();
    }
    for (int i = 0; i < started; i++) threads[i].join();
    Thread again = new Thread();
    again.start();
    again.join();
    System.out.println("table started " + started + " active " + active + " then " + failure
        + ", afterwards " + Thread.activeCount() + ", idle " + idle[99].isAlive());
  }

  static int depth;

  static void recurse() {
    depth++;
    recurse();
  }

  // Recursion grows the stack to its maximum (about 980 frames of recurse(), where the first
  // stack holds about 450); the overflow error is caught inside run()
  // and the thread goes on using its stack.
  static void stackGrowth() throws InterruptedException {
    final String[] outcome = new String[1];
    Thread deep = new Thread() {
      public void run() {
        try {
          recurse();
          outcome[0] = "returned";
        } catch (OutOfMemoryError e) {
          int reached = depth;
          depth = 0;
          try {
            recurse();
          } catch (OutOfMemoryError again) {
            outcome[0] = e.getClass().getName() + " twice at the same depth " + (reached == depth)
                + " grown " + (depth > 900);
          }
        }
      }
    };
    deep.start();
    deep.join();
    System.out.println("stack " + outcome[0]);
  }

  static class Failing extends Thread {
    public void run() {
      fail();
    }

    static void fail() {
      throw new IllegalStateException("from a thread");
    }
  }

  // The first use of this class is on a thread: its initialiser overflows that thread's
  // stack and catches the error.
  static class DeepInit {
    static int reached;
    static String outcome;

    static void down() {
      reached++;
      down();
    }

    static {
      try {
        down();
        outcome = "returned";
      } catch (OutOfMemoryError e) {
        outcome = "overflow caught, grown " + (reached > 900);
      }
    }
  }

  // An exception that leaves run() is printed and ends only its thread.
  static void uncaught() throws InterruptedException {
    Thread failing = new Failing();
    failing.start();
    failing.join();
    final String[] outcome = new String[1];
    Thread user = new Thread() {
      public void run() {
        outcome[0] = DeepInit.outcome;
      }
    };
    user.start();
    user.join();
    System.out.println("after an uncaught exception: alive " + failing.isAlive()
        + "; initialiser on a thread: " + outcome[0]);
    // With an application manager the exception goes to its hook, which prints nothing.
    VMGlobals.setApplicationManager(new Object());
    Thread managed = new Failing();
    managed.start();
    managed.join();
    VMGlobals.setApplicationManager(null);
    System.out.println("with a manager: alive " + managed.isAlive());
  }

  public static void main(String[] args) throws InterruptedException {
    lifecycle();
    priorities();
    sleeping();
    table();
    stackGrowth();
    uncaught();
  }
}
