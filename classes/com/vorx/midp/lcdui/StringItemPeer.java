package com.vorx.midp.lcdui;

import javax.microedition.lcdui.StringItem;

/** What a string item of a shown form tells its native counterpart beyond its label. */
public interface StringItemPeer extends ItemPeer {
    void setStringItemText(StringItem item, String text);
}
