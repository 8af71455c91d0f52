package javax.microedition.lcdui;

/** Carries out a display's screen switches and serial calls on its event thread. */
final class DisplayEventRunnable implements Runnable {
    private final Display display;

    DisplayEventRunnable(Display display) {
        this.display = display;
    }

    public void run() {
        display.handleEvents();
    }
}
