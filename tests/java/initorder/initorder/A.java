package initorder;

public class A {
    static int x = B.y + 1;
}
