package com.vorx.midp.lcdui;

import javax.microedition.lcdui.game.GameCanvas;

/**
 * The package-internal operations of the game classes for the native screens. The one
 * implementation lives inside javax.microedition.lcdui.game and installs itself when that
 * package starts.
 */
public abstract class GameAccess {
    private static GameAccess game;

    /** The implementation of the game package. */
    public static GameAccess game() {
        return game;
    }

    /** Called once, by the game package's implementation as it starts. */
    protected static void install(GameAccess implementation) {
        if (game != null) {
            throw new IllegalStateException();
        }
        game = implementation;
    }

    /** The screen turned to w x h. */
    public abstract void gameCanvasNotifySizeChanged(GameCanvas canvas, int w, int h);
}
