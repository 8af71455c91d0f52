package javax.microedition.lcdui;

/** The base of the high-level screens, whose contents the native screens show. */
public abstract class Screen extends Displayable {
    Screen(String title) {
        super(title);
    }
}
