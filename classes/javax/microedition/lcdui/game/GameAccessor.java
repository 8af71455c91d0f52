package javax.microedition.lcdui.game;

import com.vorx.midp.lcdui.GameAccess;

/** The package-internal operations of the game classes, for the native screens. */
final class GameAccessor extends GameAccess {
    static {
        install(new GameAccessor());
    }

    private GameAccessor() {
    }

    public void gameCanvasNotifySizeChanged(GameCanvas canvas, int w, int h) {
        canvas.notifySizeChanged(w, h);
    }
}
