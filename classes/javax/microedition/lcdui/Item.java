package javax.microedition.lcdui;

/** The base of the items a form holds; a display focuses an item through its owner. */
public abstract class Item {
    Screen owner;

    Item() {
    }

    Screen getParent() {
        return owner;
    }
}
