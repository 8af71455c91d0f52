package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Item;

/** What a text field of a shown form tells its native editor. */
public interface TextFieldPeer extends ItemPeer {
    /** In the native text, count characters from position are replaced by text (null: none). */
    void updateTextField(Item field, int position, int count, String text);

    void setTextFieldConstraints(Item field, int constraints);

    void setTextFieldInputMode(Item field, String mode);

    void setTextFieldMaxSize(Item field, int size);
}
