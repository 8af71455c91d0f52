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
}
