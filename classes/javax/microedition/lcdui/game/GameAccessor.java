package javax.microedition.lcdui.game;

/** The package-internal operations of the game classes for the native screens. */
public final class GameAccessor {
    private GameAccessor() {
    }

    /** The screen turned to w x h. */
    public static void gameCanvasNotifySizeChanged(GameCanvas canvas, int w, int h) {
        canvas.notifySizeChanged(w, h);
    }
}
