package initorder;

public class F {
    static int v = G.v + 1;
}
