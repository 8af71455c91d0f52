package initorder;

public class Sub extends Super {
    static int s = 6;
}
