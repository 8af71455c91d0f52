/** Sieve of Eratosthenes over a boolean array: array stores and loads, tight loops. */
final class Sieve {
    static int run(int repeats) {
        int count = 0;
        for (int r = 0; r < repeats; r++) {
            boolean[] composite = new boolean[100000];
            count = 0;
            for (int i = 2; i < composite.length; i++) {
                if (!composite[i]) {
                    count++;
                    for (int j = i + i; j < composite.length; j += i) {
                        composite[j] = true;
                    }
                }
            }
        }
        return count;
    }
}
