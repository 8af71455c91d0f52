package run;

public class Circle extends Shape {
  private final int radius;

  Circle(int radius) {
    this.radius = radius;
  }

  public int area() {
    return 3 * radius * radius;
  }

  public String name() {
    return "circle";
  }
}
