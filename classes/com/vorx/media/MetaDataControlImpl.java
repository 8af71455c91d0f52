package com.vorx.media;

import java.util.Enumeration;
import java.util.Hashtable;
import javax.microedition.media.control.MetaDataControl;

/** The keys and values of a player's metadata table. */
final class MetaDataControlImpl implements MetaDataControl {
    private final CoreBasicPlayer player;

    MetaDataControlImpl(CoreBasicPlayer player) {
        this.player = player;
    }

    public String[] getKeys() {
        Hashtable table = player.metaData();
        if (table == null) {
            return new String[0];
        }
        synchronized (table) {
            String[] keys = new String[table.size()];
            Enumeration e = table.keys();
            for (int i = 0; e.hasMoreElements() && i < keys.length; i++) {
                keys[i] = (String) e.nextElement();
            }
            return keys;
        }
    }

    public String getKeyValue(String key) {
        Hashtable table = player.metaData();
        if (key == null || table == null || !table.containsKey(key)) {
            throw new IllegalArgumentException("bad key name");
        }
        return (String) table.get(key);
    }
}
