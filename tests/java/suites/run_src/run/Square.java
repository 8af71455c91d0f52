package run;

public class Square extends Shape {
  private final int side;

  public Square(int side) {
    this.side = side;
  }

  public int area() {
    return side * side;
  }

  public String name() {
    return "square";
  }

  void grow(int by) {
    if (by < 0) {
      throw new IllegalArgumentException("shrink");
    }
  }
}
