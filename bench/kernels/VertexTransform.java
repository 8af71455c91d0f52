/** Fixed-point 3D: vertices rotated by a 4.12 matrix, then projected, as a 3D game does per frame. */
final class VertexTransform {
    static int run(int repeats) {
        int count = 400;
        int[] model = new int[3 * count];
        int[] screen = new int[2 * count];
        int seed = 99;
        for (int i = 0; i < model.length; i++) {
            seed = seed * 1103515245 + 12345;
            model[i] = (seed >> 12) % 1024;
        }
        int[] sine = new int[64];
        for (int i = 0; i < 64; i++) {
            // A parabola through sin's zeros and peaks is enough for the benchmark: 4.12 values.
            int t = i < 32 ? i : 64 - i;
            int s = 4096 * t * (32 - t) / 256;
            sine[i] = i < 32 ? s : -s;
        }
        int[] matrix = new int[9];
        int checksum = 0;
        for (int r = 0; r < repeats; r++) {
            for (int frame = 0; frame < 8; frame++) {
                int a = (r * 8 + frame) & 63, b = (a * 3) & 63;
                int sa = sine[a], ca = sine[(a + 16) & 63], sb = sine[b], cb = sine[(b + 16) & 63];
                matrix[0] = ca;
                matrix[1] = 0;
                matrix[2] = sa;
                matrix[3] = sa * sb >> 12;
                matrix[4] = cb;
                matrix[5] = -ca * sb >> 12;
                matrix[6] = -sa * cb >> 12;
                matrix[7] = sb;
                matrix[8] = ca * cb >> 12;
                for (int i = 0, j = 0; i < model.length; i += 3, j += 2) {
                    int x = model[i], y = model[i + 1], z = model[i + 2];
                    int tx = matrix[0] * x + matrix[1] * y + matrix[2] * z >> 12;
                    int ty = matrix[3] * x + matrix[4] * y + matrix[5] * z >> 12;
                    int tz = (matrix[6] * x + matrix[7] * y + matrix[8] * z >> 12) + 4096;
                    screen[j] = 120 + (tx << 8) / tz;
                    screen[j + 1] = 160 + (ty << 8) / tz;
                }
                for (int j = 0; j < screen.length; j++) {
                    checksum += screen[j] * (j & 7);
                }
            }
        }
        return checksum;
    }
}
