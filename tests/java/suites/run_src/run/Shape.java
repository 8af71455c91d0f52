package run;

public abstract class Shape implements Named {
  static int made;
  static String first;

  static {
    first = "initialised";
  }

  Shape() {
    made++;
  }

  public abstract int area();

  public boolean equals(Object other) {
    return other instanceof Shape && ((Shape) other).area() == area();
  }
}
