package initorder;

public class E {
    static int n = 4;
}
