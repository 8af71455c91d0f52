package javax.microedition.lcdui;

/** Run by a display's event thread, in the front or not: the screens' notifications. */
final class DisplayNotifications implements Runnable {
    private final Display display;

    DisplayNotifications(Display display) {
        this.display = display;
    }

    public void run() {
        Display.deliverNotifications(display);
    }
}
