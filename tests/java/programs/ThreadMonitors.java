// Monitors between class-level threads: wait/notify hand-offs, notifyAll, waits that time
// out or are interrupted, the ownership checks, mutual exclusion across switch points
// inside critical sections, priority inheritance, and the class's monitor shared by static
// synchronized methods and synchronized (X.class).
public class ThreadMonitors {
  // A producer and a consumer pass numbers through one slot.
  static void handOff() throws InterruptedException {
    final Object lock = new Object();
    final int[] slot = {0};
    final StringBuffer received = new StringBuffer();
    Thread consumer = new Thread() {
      public void run() {
        synchronized (lock) {
          try {
            for (int n = 0; n < 5; n++) {
              while (slot[0] == 0) lock.wait();
              received.append(slot[0]);
              slot[0] = 0;
              lock.notify();
            }
          } catch (InterruptedException e) {
            received.append("interrupted");
          }
        }
      }
    };
    consumer.start();
    synchronized (lock) {
      for (int n = 1; n <= 5; n++) {
        while (slot[0] != 0) lock.wait();
        slot[0] = n;
        lock.notify();
      }
    }
    consumer.join();
    System.out.println("hand-off " + received);
  }

  // notifyAll wakes every waiter; each takes the monitor back in turn.
  static void notifyAllWakesEveryone() throws InterruptedException {
    final Object lock = new Object();
    final int[] state = {0, 0};  // released, woken
    Thread[] waiters = new Thread[4];
    for (int i = 0; i < waiters.length; i++) {
      waiters[i] = new Thread() {
        public void run() {
          synchronized (lock) {
            try {
              while (state[0] == 0) lock.wait();
              state[1]++;
            } catch (InterruptedException e) {
            }
          }
        }
      };
      waiters[i].start();
    }
    Thread.sleep(20);
    synchronized (lock) {
      lock.notify();  // nobody wakes for good: the released flag is still clear
      state[0] = 1;
      lock.notifyAll();
    }
    for (int i = 0; i < waiters.length; i++) waiters[i].join();
    System.out.println("notifyAll woke " + state[1]);
  }

  static void timeOuts() throws InterruptedException {
    Object lock = new Object();
    synchronized (lock) {
      lock.wait(30);
      lock.wait(0, 999999);
      lock.notify();  // still the owner after the time-outs
    }
    synchronized (lock) {
      synchronized (lock) {
        lock.wait(1);
        lock.notifyAll();
      }
      lock.notify();  // the depth of two came back
    }
    System.out.println("time-outs returned owning the monitor");
  }

  static String attempt(Runnable r) {
    try {
      r.run();
      return "ok";
    } catch (IllegalMonitorStateException e) {
      return "IMSE";
    } catch (IllegalArgumentException e) {
      return "IAE";
    }
  }

  static void ownership() {
    final Object lock = new Object();
    String a = attempt(new Runnable() {
      public void run() {
        lock.notify();
      }
    });
    String b = attempt(new Runnable() {
      public void run() {
        lock.notifyAll();
      }
    });
    String c = attempt(new Runnable() {
      public void run() {
        try {
          lock.wait();
        } catch (InterruptedException e) {
        }
      }
    });
    String d = attempt(new Runnable() {
      public void run() {
        try {
          lock.wait(-1);
        } catch (InterruptedException e) {
        }
      }
    });
    String e = attempt(new Runnable() {
      public void run() {
        try {
          lock.wait(0, 1000000);
        } catch (InterruptedException e) {
        }
      }
    });
    String literal = attempt(new Runnable() {
      public void run() {
        synchronized ("an image string") {
          "an image string".notify();
        }
        Class image = "".getClass();
        synchronized (image) {
          image.notifyAll();
        }
      }
    });
    System.out.println("ownership " + a + " " + b + " " + c + " " + d + " " + e + ", image objects " + literal);
  }

  // An interrupt ends a wait; the waiter has the monitor back when it sees the exception,
  // even when the interrupter holds the monitor at that moment.
  static void interruptedWait() throws InterruptedException {
    final Object lock = new Object();
    final String[] outcome = new String[1];
    Thread waiter = new Thread() {
      public void run() {
        synchronized (lock) {
          try {
            lock.wait();
            outcome[0] = "woken";
          } catch (InterruptedException e) {
            outcome[0] = "interrupted, owner " + holds(lock);
          }
        }
      }
    };
    waiter.start();
    Thread.sleep(20);
    synchronized (lock) {
      waiter.interrupt();
      Thread.sleep(20);
      waiter.interrupt();  // again, while it waits to enter
      Thread.sleep(20);
      outcome[0] = "main still inside";
    }
    waiter.join();
    System.out.println("interrupted wait: " + outcome[0]);
  }

  static boolean holds(Object lock) {
    try {
      lock.notify();
      return true;
    } catch (IllegalMonitorStateException e) {
      return false;
    }
  }

  static int counter;
  static boolean inside;
  static String violation = "none";

  // Each critical section reads the counter, gives way (a yield, or a sleep: a blocking
  // call) and writes it back; no other thread may be inside meanwhile.
  static void mutualExclusion() throws InterruptedException {
    final Object lock = new Object();
    Thread[] workers = new Thread[4];
    for (int i = 0; i < workers.length; i++) {
      final boolean sleeps = i % 2 == 0;
      workers[i] = new Thread() {
        public void run() {
          for (int n = 0; n < 300; n++) {
            synchronized (lock) {
              if (inside) violation = "two threads inside";
              inside = true;
              int seen = counter;
              if (sleeps && n % 10 == 0) {
                try {
                  Thread.sleep(1);
                } catch (InterruptedException e) {
                }
              } else {
                Thread.yield();
              }
              counter = seen + 1;
              inside = false;
            }
          }
        }
      };
      workers[i].start();
    }
    for (int i = 0; i < workers.length; i++) workers[i].join();
    System.out.println("mutual exclusion " + counter + " " + violation);
  }

  static int spins;

  // Preemption inside synchronized methods: threads that never give way voluntarily.
  static synchronized void bump() {
    spins++;
  }

  static void preemptedCounters() throws InterruptedException {
    Thread[] spinners = new Thread[3];
    for (int i = 0; i < spinners.length; i++) {
      spinners[i] = new Thread() {
        public void run() {
          for (int n = 0; n < 200000; n++) bump();
        }
      };
      spinners[i].start();
    }
    for (int i = 0; i < spinners.length; i++) spinners[i].join();
    System.out.println("preempted counters " + spins);
  }

  static final StringBuffer order = new StringBuffer();
  static volatile boolean highDone;

  // A priority-2 thread holds a lock that a priority-8 thread wants while a priority-5
  // thread spins: the holder runs at 8 until it lets go, so the spinner cannot starve it.
  static void inheritance() throws InterruptedException {
    final Object lock = new Object();
    Thread me = Thread.currentThread();
    me.setPriority(10);
    Thread low = new Thread() {
      public void run() {
        synchronized (lock) {
          try {
            Thread.sleep(100);
          } catch (InterruptedException e) {
          }
          order.append("L");
        }
      }
    };
    Thread middle = new Thread() {
      public void run() {
        while (!highDone) {
        }
        order.append("M");
      }
    };
    Thread high = new Thread() {
      public void run() {
        synchronized (lock) {
          order.append("H");
        }
        highDone = true;
      }
    };
    low.setPriority(2);
    middle.setPriority(5);
    high.setPriority(8);
    low.start();
    Thread.sleep(20);  // low takes the lock and sleeps holding it
    middle.start();
    high.start();
    high.join();
    middle.join();
    low.join();
    me.setPriority(5);
    System.out.println("inheritance " + order);
  }

  static int nested;
  static boolean nestedInside;
  static String nestedViolation = "none";

  // A shared lock re-entered and waited on while each thread also holds a lock of its own
  // taken later: after the wait the shared lock is retaken above the private one, so the
  // locks are let go in another order than they were taken. Other threads queue for the
  // shared lock meanwhile and the objects made inside move under the torture modes.
  static void nestedRecords() throws InterruptedException {
    final Object shared = new Object();
    Thread[] workers = new Thread[3];
    for (int i = 0; i < workers.length; i++) {
      workers[i] = new Thread() {
        public void run() {
          Object own = new Object();
          Object[] garbage = new Object[4];
          for (int n = 0; n < 100; n++) {
            synchronized (shared) {
              synchronized (shared) {
                synchronized (own) {
                  garbage[n % 4] = new int[16];
                  try {
                    if (n % 3 == 0) shared.wait(1);
                  } catch (InterruptedException e) {
                    nestedViolation = "interrupted";
                  }
                  if (nestedInside) nestedViolation = "two threads inside";
                  nestedInside = true;
                  int seen = nested;
                  if (n % 2 == 0) Thread.yield();
                  nested = seen + 1;
                  nestedInside = false;
                }
              }
              nested++;
            }
          }
          try {
            shared.notify();
            nestedViolation = "shared lock still held";
          } catch (IllegalMonitorStateException e) {
          }
        }
      };
      workers[i].start();
    }
    for (int i = 0; i < workers.length; i++) workers[i].join();
    System.out.println("nested records " + nested + " " + nestedViolation);
  }

  static int classCounter;
  static boolean classInside;
  static int classTurn;
  static String classViolation = "none";
  static final Object[] classGarbage = new Object[4];

  // Run with the class's monitor held: read, give way (and allocate, so that collections
  // move the heap under the torture modes), write back.
  static void classSection(int n) {
    if (classInside) classViolation = "two threads inside";
    classInside = true;
    int seen = classCounter;
    classGarbage[n % 4] = new int[16];
    if (n % 10 == 0) {
      try {
        Thread.sleep(1);
      } catch (InterruptedException e) {
      }
    } else {
      Thread.yield();
    }
    classCounter = seen + 1;
    classInside = false;
  }

  static synchronized void lockedSection(int n) {
    classSection(n);
  }

  static synchronized void awaitTurn() throws InterruptedException {
    while (classTurn == 0) ThreadMonitors.class.wait();
    classTurn = 2;
    ThreadMonitors.class.notify();
  }

  // Static synchronized methods and synchronized (ThreadMonitors.class) exclude each other,
  // and wait/notify on the class object hand off between them.
  static void classMonitor() throws InterruptedException {
    Thread[] workers = new Thread[4];
    for (int i = 0; i < workers.length; i++) {
      final boolean byMethod = i % 2 == 0;
      workers[i] = new Thread() {
        public void run() {
          for (int n = 0; n < 200; n++) {
            if (byMethod) {
              lockedSection(n);
            } else {
              synchronized (ThreadMonitors.class) {
                classSection(n);
              }
            }
          }
        }
      };
      workers[i].start();
    }
    Thread waiter = new Thread() {
      public void run() {
        try {
          awaitTurn();
        } catch (InterruptedException e) {
          classViolation = "interrupted";
        }
      }
    };
    waiter.start();
    Thread.sleep(10);
    synchronized (ThreadMonitors.class) {
      classTurn = 1;
      ThreadMonitors.class.notify();
      while (classTurn != 2) ThreadMonitors.class.wait();
    }
    waiter.join();
    for (int i = 0; i < workers.length; i++) workers[i].join();
    System.out.println("class monitor " + classCounter + " " + classViolation + ", turn " + classTurn);
  }

  public static void main(String[] args) throws InterruptedException {
    handOff();
    notifyAllWakesEveryone();
    timeOuts();
    ownership();
    interruptedWait();
    mutualExclusion();
    preemptedCounters();
    inheritance();
    nestedRecords();
    classMonitor();
  }
}
