package javax.microedition.lcdui.game;

public final class GameAccessor {
    public static void gameCanvasNotifySizeChanged(GameCanvas canvas, int w, int h) {
        throw new Error("stand-in");
    }
}
