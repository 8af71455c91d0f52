package com.vorx.midp.lcdui;

import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Image;

/** What a choice group of a shown form tells its native counterpart. */
public interface ChoiceGroupPeer extends ItemPeer {
    void setChoiceFitPolicy(ChoiceGroup group, int policy);

    /**
     * The elements changed: count elements at index are replaced by the element (text and
     * immutable image), or removed when text is null.
     */
    void updateChoiceElements(ChoiceGroup group, String text, Image image, int index, int count);

    void setChoiceFont(ChoiceGroup group, int index, Font font);

    void setChoiceSelectedFlags(ChoiceGroup group, boolean[] flags);

    void setChoiceSelectedIndex(ChoiceGroup group, int index, boolean selected);
}
