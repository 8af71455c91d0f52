/** Decimal text of doubles both ways, square roots and sines over a spread of magnitudes. */
final class Numbers {
    static int run(int repeats) {
        int sum = 0;
        for (int r = 0; r < repeats; r++) {
            double d = 0.1;
            for (int i = 0; i < 100; i++) {
                d = d * 1.37 + 0.001 * i;
                if (Double.parseDouble(Double.toString(d)) == d) {
                    sum++;
                }
                sum += (int) (Math.sqrt(d) * 10.0) + (int) (Math.sin(d) * 1000.0);
            }
        }
        return sum;
    }
}
