package corpus;

/** A superclass with a constructor taking arguments. */
public class Base {
    protected int value;
    private Base other;

    public Base(int v) {
        value = v;
    }

    protected Base(int v, Base o) {
        this(v);
        other = o;
    }

    int value() {
        return other == null ? value : value + other.value();
    }
}
