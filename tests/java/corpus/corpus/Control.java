package corpus;

/** Both switch forms, loops, nested try/finally, synchronized blocks and exceptions. */
public class Control {
    private final Object lock = new Object();
    private int counter;

    static int dense(int k) {
        switch (k) {
            case 1: return 10;
            case 2: return 20;
            case 3: return 30;
            case 4: return 40;
            default: return -1;
        }
    }

    static int sparse(int k) {
        switch (k) {
            case -1000: return 1;
            case 7: return 2;
            case 100000: return 3;
            default: return 0;
        }
    }

    int loops(int n) {
        int s = 0;
        for (int i = 0; i < n; i++) {
            if (i % 3 == 0) continue;
            s += i;
        }
        while (s > 100) s /= 2;
        do { s++; } while (s < 10);
        return s;
    }

    int nested(int n) throws Failure {
        int r = 0;
        try {
            try {
                if (n < 0) throw new Failure("negative");
                r = n;
            } finally {
                r++;
            }
        } catch (Failure e) {
            r = -1;
            throw e;
        } finally {
            counter += r;
        }
        return r;
    }

    int guarded(int n) {
        synchronized (lock) {
            counter += n;
            synchronized (this) {
                if (counter > 10) return counter;
            }
        }
        return 0;
    }

    synchronized long locked(long a, double d) {
        long l = a;
        double e = d;
        try {
            l += (long) e;
            check(l);
        } catch (RuntimeFailure f) {
            l = 0;
        } catch (Failure f) {
            l = 1;
        }
        return l;
    }

    static void check(long l) throws Failure {
        if (l < 0) throw new RuntimeFailure();
    }

    static void rethrow(Throwable t) throws Throwable {
        if (t instanceof Failure) throw (Failure) t;
        throw t;
    }
}
