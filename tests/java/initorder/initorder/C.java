package initorder;

public class C {
    static int z;
    static {
        z = 3;
    }

    static int make() {
        return z;
    }
}
