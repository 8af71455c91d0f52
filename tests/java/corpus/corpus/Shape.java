package corpus;

/** An interface called through invokeinterface. */
public interface Shape {
    int SIDES = 4;

    int area();
}
