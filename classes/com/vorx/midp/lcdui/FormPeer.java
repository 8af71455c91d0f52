package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemStateListener;

/** What a form tells its native screen: its items change (before and after the change). */
public interface FormPeer extends DisplayablePeer {
    /** Before count items at index go (replaced by item, or removed when it is null). */
    void updateFormItems(Form form, Item item, int index, int count);

    /** After the change: item (or none) is at index in place of the count items there. */
    void layoutFormItems(Form form, Item item, int index, int count);

    void setItemStateListener(Form form, ItemStateListener listener);
}
