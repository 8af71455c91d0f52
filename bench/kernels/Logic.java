/** Branches, comparisons and bit operations: step counts of the 3n + 1 sequence and bit counts. */
final class Logic {
    static int run(int repeats) {
        int total = 0;
        for (int r = 0; r < repeats; r++) {
            for (int n = 1; n < 3000; n++) {
                int x = n;
                while (x != 1) {
                    x = (x & 1) == 0 ? x >>> 1 : 3 * x + 1;
                    total++;
                }
                int bits = 0;
                for (int v = n * 0x9e3779b1; v != 0; v &= v - 1) {
                    bits++;
                }
                if (bits > 16 && (n % 3 == 0 || n % 7 == 0)) {
                    total ^= bits;
                }
            }
        }
        return total;
    }
}
