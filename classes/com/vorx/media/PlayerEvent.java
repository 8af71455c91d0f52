package com.vorx.media;

import com.vorx.midp.MIDletMap;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;

/** One listener event waiting for delivery. */
final class PlayerEvent {
    final Player player;
    final PlayerListener listener;
    final String name;
    final Object data;
    final MIDletMap owner;

    PlayerEvent(Player player, PlayerListener listener, String name, Object data, MIDletMap owner) {
        this.player = player;
        this.listener = listener;
        this.name = name;
        this.data = data;
        this.owner = owner;
    }
}
