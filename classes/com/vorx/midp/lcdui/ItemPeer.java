package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Item;

/** What an item of a shown form tells its native counterpart. */
public interface ItemPeer {
    void setItemLabel(Item item, String label);

    void setItemLayout(Item item, int layout);
}
