package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;

/** What an image item of a shown form tells its native counterpart. */
public interface ImageItemPeer extends ItemPeer {
    void setImageItemAltText(ImageItem item, String text);

    /** The item shows that immutable image (null: none). */
    void setImageItemImage(ImageItem item, Image image);

    /** The item's commands changed its appearance to mode: it is made again in its form. */
    void imageItemCommandsChanged(ImageItem item, int mode);
}
