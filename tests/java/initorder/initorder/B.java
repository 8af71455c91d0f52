package initorder;

public class B {
    static int y = C.make();
}
