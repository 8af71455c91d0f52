package run;

import java.util.Vector;

// A suite subclass of a platform class that implements a platform interface.
public class Counter extends Vector implements Runnable {
  private int bumps;

  public synchronized void run() {
    bumps++;
    addElement(new Integer(bumps * 10));
  }

  public String toString() {
    return "counter " + bumps + " " + size();
  }
}
