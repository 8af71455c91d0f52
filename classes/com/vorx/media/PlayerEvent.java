package com.vorx.media;

import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

/** One listener event, run on its player's lane. */
final class PlayerEvent implements Runnable {
    private final Player player;
    private final PlayerListener listener;
    private final String name;
    private final Object data;

    PlayerEvent(Player player, PlayerListener listener, String name, Object data) {
        this.player = player;
        this.listener = listener;
        this.name = name;
        this.data = data;
    }

    public void run() {
        listener.playerUpdate(player, name, data);
    }
}
