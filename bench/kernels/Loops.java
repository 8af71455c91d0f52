/** Nested counted loops over int arithmetic. */
final class Loops {
    static int run(int repeats) {
        int sum = 0;
        for (int r = 0; r < repeats; r++) {
            for (int i = 0; i < 600; i++) {
                for (int j = 0; j < 500; j++) {
                    sum += i * j ^ (i + j);
                    sum -= j >> 2;
                }
            }
        }
        return sum;
    }
}
