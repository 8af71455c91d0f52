package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Item;

/** What an item of a shown form tells its native counterpart. */
public interface ItemPeer {
    void addItemCommand(Item item, Command command);

    void removeItemCommand(Item item, Command command);

    /** The item's default command is command from now on (null: none). */
    void setDefaultItemCommand(Item item, Command command);

    void setItemLabel(Item item, String label);

    void setItemLayout(Item item, int layout);
}
