package initorder;

public class Super {
    static int t = 7;
}
