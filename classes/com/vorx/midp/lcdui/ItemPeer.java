package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemCommandListener;

/**
 * What an item of a shown form tells its native counterpart. Every per-kind item peer
 * extends it; an item finds its peer through its form (Form.getXxxListener for its kind).
 */
public interface ItemPeer {
    void addItemCommand(Item item, Command command);

    void removeItemCommand(Item item, Command command);

    /** The item's default command is command from now on (null: none). */
    void setDefaultItemCommand(Item item, Command command);

    void setItemLabel(Item item, String label);

    /** The item's current layout (its layout with the alignment the form gave it). */
    void setItemLayout(Item item, int layout);

    void setItemPreferredSize(Item item, int width, int height);

    void setItemCommandListener(Item item, ItemCommandListener listener);
}
