package language;

import harness.Check;
import harness.Test;

/** Virtual, interface, static and special calls: overriding, super calls, private methods,
 * interfaces reached through superclasses and other interfaces, many arguments. */
public class Calls implements Test {
    interface Named {
        String name();
    }

    interface Sized extends Named {
        int size();
    }

    interface Left {
        int left(int x);
    }

    interface Right {
        int right(int x);
    }

    /** Two classes with the same two interfaces, named in opposite orders. */
    static class LeftFirst implements Left, Right {
        public int left(int x) {
            return x + 1;
        }

        public int right(int x) {
            return x * 3;
        }
    }

    static class RightFirst implements Right, Left {
        public int right(int x) {
            return x - 5;
        }

        public int left(int x) {
            return x * 7;
        }
    }

    abstract static class Shape implements Sized {
        public String name() {
            return "shape";
        }

        public abstract int size();

        String describe() {
            return name() + ":" + size() + ":" + secret();
        }

        private String secret() {
            return "s";
        }
    }

    static class Square extends Shape {
        final int side;

        Square(int side) {
            this.side = side;
        }

        public int size() {
            return side * side;
        }

        public String name() {
            return "square";
        }

        // not an override: Shape.secret is private
        String secret() {
            return "t";
        }
    }

    static class Cube extends Square {
        Cube(int side) {
            super(side);
        }

        public int size() {
            return super.size() * side;
        }

        public String name() {
            return "cube/" + super.name();
        }
    }

    static class Circle extends Shape {
        public int size() {
            return 3;
        }
    }

    static long mix(int a, long b, int c, long d, int e, int f, long g, int h) {
        return a + b * 3 + c * 5 + d * 7 + e * 11 + f * 13 + g * 17 + h * 19;
    }

    static int depth(int n) {
        return n == 0 ? 0 : 1 + depth(n - 1);
    }

    static int bottomless(int n) {
        return 1 + bottomless(n + 1);
    }

    /** The class of the error that bottomless recursion raises, once caught. */
    static String overflow() {
        try {
            bottomless(0);
        } catch (Error e) {
            return "an Error";
        }
        return "none";
    }

    public void run() {
        Shape[] shapes = {new Square(3), new Cube(2), new Circle()};
        String[] described = {"square:9:s", "cube/square:8:s", "shape:3:s"};
        for (int i = 0; i < shapes.length; i++) {
            Check.equal("virtual #" + i, described[i], shapes[i].describe());
            Named named = shapes[i];
            Sized sized = shapes[i];
            Check.equal("interface name #" + i, shapes[i].name(), named.name());
            Check.equal("interface size #" + i, shapes[i].size(), sized.size());
        }
        // One call site per interface, the receiver's class alternating at each.
        Object[] both = {new LeftFirst(), new RightFirst()};
        int l = 0, r = 0;
        for (int i = 0; i < 10; i++) {
            l = ((Left) both[i & 1]).left(l) & 0xFFFF;
            r = ((Right) both[i & 1]).right(r) & 0xFFFF;
        }
        Check.equal("interface calls on alternating classes", "19607,64931", l + "," + r);
        Check.equal("non-overriding method", "t", new Cube(1).secret());
        Check.equal("eight arguments", 1 + 2L * 3 + 3 * 5 + 4L * 7 + 5 * 11 + 6 * 13 + 7L * 17
                + 8 * 19, mix(1, 2L, 3, 4L, 5, 6, 7L, 8));
        Check.equal("long arguments keep their high words", 0x500000000L * 7 + 0x100000000L * 3,
                mix(0, 0x100000000L, 0, 0x500000000L, 0, 0, 0, 0));
        // Thread stacks of small devices hold a few hundred frames.
        Check.equal("recursion", 500, depth(500));
        Check.equal("bottomless recursion", "an Error", overflow());
        Check.equal("recursion after an overflow", 500, depth(500));
        Object o = new Square(1);
        Check.equal("Object methods through overriding classes", o.hashCode(),
                System.identityHashCode(o));
    }
}
