package javax.microedition.lcdui;

/** Hears of the changes the user makes to the items of a form. */
public interface ItemStateListener {
    void itemStateChanged(Item item);
}
