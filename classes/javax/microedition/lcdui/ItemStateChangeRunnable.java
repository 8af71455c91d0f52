package javax.microedition.lcdui;

/** One item state callback, run on the event thread. */
final class ItemStateChangeRunnable implements Runnable {
    private final Item item;
    private final Form form;

    ItemStateChangeRunnable(Item item, Form form) {
        this.item = item;
        this.form = form;
    }

    public void run() {
        form.fireItemStateChangedFromRunnable(item);
    }
}
