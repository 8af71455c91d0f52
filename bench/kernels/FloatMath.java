/** Double and float arithmetic: the Mandelbrot set on a coarse grid, and a float recurrence. */
final class FloatMath {
    static int run(int repeats) {
        int inside = 0;
        float f = 0.5f;
        for (int r = 0; r < repeats; r++) {
            inside = 0;
            for (int py = 0; py < 40; py++) {
                for (int px = 0; px < 60; px++) {
                    double cx = -2.0 + px * 0.05;
                    double cy = -1.0 + py * 0.05;
                    double x = 0.0;
                    double y = 0.0;
                    int i = 0;
                    while (i < 50 && x * x + y * y <= 4.0) {
                        double t = x * x - y * y + cx;
                        y = 2.0 * x * y + cy;
                        x = t;
                        i++;
                    }
                    if (i == 50) {
                        inside++;
                    }
                }
            }
            for (int i = 0; i < 5000; i++) {
                f = f * 3.7f * (1.0f - f);
            }
        }
        return inside * 1000 + (int) (f * 1000.0f);
    }
}
