package language;

import harness.Check;
import harness.Test;

/**
 * Rows of two-dimensional arrays read again: the values, and the checks that must come back
 * when the row index or the array changes, when a row is replaced, or when a row is shorter.
 */
public class ArrayRows implements Test {
    public void run() {
        int[][] map = {{1, 2, 3}, null, {4, 5}, {6}};
        int i = 0;
        int sum = map[i][0] + map[i][2] + map[i][1];
        Check.equal("one row read three times", 6, sum);

        // The index changes between two reads of map[i]: the second row is checked anew.
        int thrown = 0;
        i = 0;
        sum = map[i][1];
        i = 1;
        try {
            sum += map[i][1];
        } catch (NullPointerException e) {
            thrown++;
        }
        i = 2;
        sum += map[i][1];
        i++;
        try {
            sum += map[i][1];
        } catch (ArrayIndexOutOfBoundsException e) {
            thrown++;
        }
        Check.equal("rows checked after the index changed", 2, thrown);
        Check.equal("sum over rows", 7, sum);

        // The row itself is replaced, or the array is, between two reads.
        int[][] grid = {{1, 2}, {3, 4}};
        int j = 1;
        sum = grid[j][0];
        grid[j] = null;
        try {
            sum += grid[j][1];
            Check.fail("a row replaced by null was read");
        } catch (NullPointerException e) {
            sum += 10;
        }
        int[][] other = {{7}, {8}};
        int k = 0;
        sum += grid[k][j];
        grid = other;
        try {
            sum += grid[k][j];
            Check.fail("a shorter row of a new array was read past its end");
        } catch (ArrayIndexOutOfBoundsException e) {
            sum += 100;
        }
        Check.equal("replaced rows", 115, sum);
    }
}
