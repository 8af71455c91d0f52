/**
 * A platform game's world: sprites moving over an int[][] tile map, each step testing the
 * tiles under the corners of its box and bouncing off solid ones, then the visible window of
 * tiles read as the renderer reads it.
 */
final class TileMap {
    private static final int ROWS = 48, COLUMNS = 64, TILE = 16, SPRITES = 32;

    static int run(int repeats) {
        int[][] map = new int[ROWS][COLUMNS];
        int seed = 7;
        for (int y = 0; y < ROWS; y++) {
            for (int x = 0; x < COLUMNS; x++) {
                seed = seed * 1103515245 + 12345;
                boolean edge = x == 0 || y == 0 || x == COLUMNS - 1 || y == ROWS - 1;
                map[y][x] = edge || (seed >>> 24) < 40 ? 1 + (seed >>> 28) : 0;
            }
        }
        int[] px = new int[SPRITES], py = new int[SPRITES], vx = new int[SPRITES], vy = new int[SPRITES];
        int checksum = 0;
        for (int r = 0; r < repeats; r++) {
            for (int s = 0; s < SPRITES; s++) {
                px[s] = TILE * (2 + (s * 5) % (COLUMNS - 4));
                py[s] = TILE * (2 + (s * 3) % (ROWS - 4));
                vx[s] = 1 + s % 3;
                vy[s] = 2 - s % 5;
            }
            for (int step = 0; step < 300; step++) {
                for (int s = 0; s < SPRITES; s++) {
                    int nx = px[s] + vx[s], ny = py[s] + vy[s];
                    int left = nx / TILE, right = (nx + TILE - 1) / TILE;
                    int top = py[s] / TILE, bottom = (py[s] + TILE - 1) / TILE;
                    if (map[top][left] != 0 || map[top][right] != 0
                            || map[bottom][left] != 0 || map[bottom][right] != 0) {
                        vx[s] = -vx[s];
                        nx = px[s];
                    }
                    left = nx / TILE;
                    right = (nx + TILE - 1) / TILE;
                    top = ny / TILE;
                    bottom = (ny + TILE - 1) / TILE;
                    if (map[top][left] != 0 || map[top][right] != 0
                            || map[bottom][left] != 0 || map[bottom][right] != 0) {
                        vy[s] = -vy[s];
                        ny = py[s];
                    }
                    px[s] = nx;
                    py[s] = ny;
                }
                int originX = px[0] / TILE - 7, originY = py[0] / TILE - 10;
                for (int y = 0; y < 20; y++) {
                    int row = originY + y;
                    if (row < 0 || row >= ROWS) {
                        continue;
                    }
                    int[] tiles = map[row];
                    for (int x = 0; x < 15; x++) {
                        int column = originX + x;
                        if (column >= 0 && column < COLUMNS) {
                            checksum += tiles[column] * (x + y);
                        }
                    }
                }
            }
            for (int s = 0; s < SPRITES; s++) {
                checksum += px[s] * 3 + py[s];
            }
        }
        return checksum;
    }
}
