package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.StringItem;

/** What a string item of a shown form tells its native counterpart beyond its label. */
public interface StringItemPeer extends ItemPeer {
    void setStringItemText(StringItem item, String text);

    void setStringItemFont(StringItem item, Font font);

    /** The item's commands changed its appearance to mode: it is made again in its form. */
    void stringItemCommandsChanged(StringItem item, int mode);
}
