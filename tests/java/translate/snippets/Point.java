package snippets;

public class Point {
    int x, y;

    Point(int x, int y) {
        this.x = x;
        this.y = y;
    }

    int area() {
        return x * y;
    }

    int sum() {
        return x + y;
    }

    /** Four argument words and a field incremented in place: no scratch register to spare. */
    void bump(int a, int b, int c) {
        x++;
    }
}
