package javax.microedition.lcdui;

/** A serial call that delivers a displayable's kept size while it is shown. */
final class SizeChangeDelivery implements Runnable {
    private final Displayable displayable;

    SizeChangeDelivery(Displayable displayable) {
        this.displayable = displayable;
    }

    public void run() {
        Displayable.deliverSize(displayable, true);
    }
}
