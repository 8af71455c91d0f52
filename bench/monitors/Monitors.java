/**
 * One kind of monitored call, run a given number of times: `Monitors <kind> <calls>`, kind
 * one of plain (a static method without a monitor), static (a static synchronized method: the
 * class's monitor), instance (a synchronized instance method: the object's thin lock) and
 * block (synchronized (Monitors.class) around a plain call). Each call adds to a field, so
 * none is left out. bench/monitors/run counts a run's guest instructions less those of a run
 * of no calls. Prints "<kind> <ms> ms <sum>".
 */
public class Monitors {
    static int total;
    int own;

    static void plain(int n) {
        total += n;
    }

    static synchronized void locked(int n) {
        total += n;
    }

    synchronized void add(int n) {
        own += n;
    }

    public static void main(String[] args) {
        String kind = args[0];
        int calls = Integer.parseInt(args[1]);
        Monitors object = new Monitors();
        long start = System.currentTimeMillis();
        if (kind.equals("plain")) {
            for (int i = 0; i < calls; i++) {
                plain(i);
            }
        } else if (kind.equals("static")) {
            for (int i = 0; i < calls; i++) {
                locked(i);
            }
        } else if (kind.equals("instance")) {
            for (int i = 0; i < calls; i++) {
                object.add(i);
            }
        } else if (kind.equals("block")) {
            for (int i = 0; i < calls; i++) {
                synchronized (Monitors.class) {
                    plain(i);
                }
            }
        }
        long ms = System.currentTimeMillis() - start;
        System.out.println(kind + " " + ms + " ms " + (total + object.own));
    }
}
