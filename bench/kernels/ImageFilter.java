/** A 3x3 blur over an image held as rows of packed RGB ints, as a game filters a sprite. */
final class ImageFilter {
    static int run(int repeats) {
        int width = 96, height = 64;
        int[][] image = new int[height][width];
        int[][] blurred = new int[height][width];
        int seed = 12345;
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) {
                seed = seed * 1103515245 + 12345;
                image[y][x] = seed >>> 8;
            }
        }
        int checksum = 0;
        for (int r = 0; r < repeats; r++) {
            for (int y = 1; y < height - 1; y++) {
                for (int x = 1; x < width - 1; x++) {
                    int red = 0, green = 0, blue = 0;
                    for (int dy = -1; dy <= 1; dy++) {
                        for (int dx = -1; dx <= 1; dx++) {
                            int weight = (2 - (dx < 0 ? -dx : dx)) * (2 - (dy < 0 ? -dy : dy));
                            int p = image[y + dy][x + dx];
                            red += (p >> 16 & 0xFF) * weight;
                            green += (p >> 8 & 0xFF) * weight;
                            blue += (p & 0xFF) * weight;
                        }
                    }
                    blurred[y][x] = red >> 4 << 16 | green >> 4 << 8 | blue >> 4;
                }
            }
            for (int y = 0; y < height; y++) {
                int[] row = blurred[y];
                for (int x = 0; x < width; x++) {
                    checksum = checksum * 31 + row[x];
                }
            }
            int[][] t = image;
            image = blurred;
            blurred = t;
        }
        return checksum;
    }
}
