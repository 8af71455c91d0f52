package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.List;

/** What a shown list tells its native screen beyond what every displayable does. */
public interface ListPeer extends DisplayablePeer {
    void setListFitPolicy(List list, int policy);

    /**
     * The elements changed: count elements at index are replaced by the element (text and
     * immutable image), or removed when text is null.
     */
    void updateListElements(List list, String text, Image image, int index, int count);

    void setListFont(List list, int index, Font font);

    /** The implicit list's select command (null: none). */
    void setListSelectCommand(List list, Command command);

    void setListSelectedFlags(List list, boolean[] flags);

    void setListSelectedIndex(List list, int index, boolean selected);
}
