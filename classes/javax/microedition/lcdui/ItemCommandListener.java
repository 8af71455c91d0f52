package javax.microedition.lcdui;

/** Receives the commands the user invokes on an item. */
public interface ItemCommandListener {
    void commandAction(Command c, Item item);
}
