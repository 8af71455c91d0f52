package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Item;

/** What a text field of a shown form tells its native editor. */
public interface TextFieldPeer extends ItemPeer {
    /** As TextBoxPeer's: each change of the text carries its number. */
    void updateTextField(Item field, int change, int position, int count, String text);

    void setTextFieldConstraints(Item field, int change, int constraints);

    void setTextFieldMaxSize(Item field, int change, int size);

    void setTextFieldInputMode(Item field, String mode);
}
