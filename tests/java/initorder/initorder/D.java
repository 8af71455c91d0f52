package initorder;

public class D {
    static Object o = new E();
}
