/**
 * A platform game's world: sprites moving over an int[][] tile map, each step testing the
 * tiles under the corners of its box and bouncing off solid ones, then the visible window of
 * tiles read as the renderer reads it.
 */
final class TileMap {
    static int run(int repeats) {
        int rows = 48, columns = 64, tile = 16;
        int[][] map = new int[rows][columns];
        int seed = 7;
        for (int y = 0; y < rows; y++) {
            for (int x = 0; x < columns; x++) {
                seed = seed * 1103515245 + 12345;
                boolean edge = x == 0 || y == 0 || x == columns - 1 || y == rows - 1;
                map[y][x] = edge || (seed >>> 24) < 40 ? 1 + (seed >>> 28) : 0;
            }
        }
        int count = 32;
        int[] px = new int[count], py = new int[count], vx = new int[count], vy = new int[count];
        int checksum = 0;
        for (int r = 0; r < repeats; r++) {
            for (int s = 0; s < count; s++) {
                px[s] = tile * (2 + (s * 5) % (columns - 4));
                py[s] = tile * (2 + (s * 3) % (rows - 4));
                vx[s] = 1 + s % 3;
                vy[s] = 2 - s % 5;
            }
            for (int step = 0; step < 300; step++) {
                for (int s = 0; s < count; s++) {
                    int nx = px[s] + vx[s], ny = py[s] + vy[s];
                    int left = nx / tile, right = (nx + tile - 1) / tile;
                    int top = py[s] / tile, bottom = (py[s] + tile - 1) / tile;
                    if (map[top][left] != 0 || map[top][right] != 0
                            || map[bottom][left] != 0 || map[bottom][right] != 0) {
                        vx[s] = -vx[s];
                        nx = px[s];
                    }
                    left = nx / tile;
                    right = (nx + tile - 1) / tile;
                    top = ny / tile;
                    bottom = (ny + tile - 1) / tile;
                    if (map[top][left] != 0 || map[top][right] != 0
                            || map[bottom][left] != 0 || map[bottom][right] != 0) {
                        vy[s] = -vy[s];
                        ny = py[s];
                    }
                    px[s] = nx;
                    py[s] = ny;
                }
                int originX = px[0] / tile - 7, originY = py[0] / tile - 10;
                for (int y = 0; y < 20; y++) {
                    int row = originY + y;
                    if (row < 0 || row >= rows) {
                        continue;
                    }
                    int[] tiles = map[row];
                    for (int x = 0; x < 15; x++) {
                        int column = originX + x;
                        if (column >= 0 && column < columns) {
                            checksum += tiles[column] * (x + y);
                        }
                    }
                }
            }
            for (int s = 0; s < count; s++) {
                checksum += px[s] * 3 + py[s];
            }
        }
        return checksum;
    }
}
