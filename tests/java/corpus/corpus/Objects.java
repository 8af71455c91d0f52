package corpus;

/** Fields, calls of every kind, interfaces, casts, constructors that branch before super(),
 * and new inside conditional arguments. */
public class Objects extends Base implements Shape {
    static int created;
    static long total = 1L;
    static final int LIMIT = 10;
    static String label = "objects";
    long size;
    double weight;
    Objects next;

    Objects(int n) {
        super(n > 0 ? n : -n, n == 0 ? new Base(1) : null);
        created++;
        size += n;
        weight = size;
    }

    public int area() {
        return (int) size;
    }

    int visit(Shape s, Base b) {
        int r = s.area() + b.value() + super.value() + helper(this);
        if (b instanceof Objects) {
            Objects o = (Objects) b;
            o.size++;
            total += o.size;
            r += o.next == null ? 0 : o.next.area();
        }
        return r;
    }

    static int helper(Object o) {
        return o == null ? 0 : 1;
    }

    static Object choose(boolean c, int n) {
        return pair(c ? new Base(n) : new Objects(n), new Base(c ? n : LIMIT));
    }

    static Object pair(Base a, Base b) {
        return a.value() > b.value() ? (Object) a : b;
    }

    String describe() {
        return "objects " + label + next;
    }
}
