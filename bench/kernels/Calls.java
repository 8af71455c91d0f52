/** Static, virtual and interface calls: recursion and calls through a small class hierarchy. */
final class Calls {
    interface Step {
        int apply(int x);
    }

    static class Add implements Step {
        public int apply(int x) {
            return x + 3;
        }
    }

    static class Twice extends Add {
        public int apply(int x) {
            return super.apply(x) * 2 & 0xffff;
        }
    }

    static int fib(int n) {
        return n < 2 ? n : fib(n - 1) + fib(n - 2);
    }

    static int run(int repeats) {
        Step[] steps = {new Add(), new Twice()};
        Add add = new Twice();
        int sum = 0;
        for (int r = 0; r < repeats; r++) {
            sum += fib(20);
            for (int i = 0; i < 20000; i++) {
                sum = steps[i & 1].apply(sum) + add.apply(i);
            }
        }
        return sum;
    }
}
