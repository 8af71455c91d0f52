package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Item;

/** What a text field of a shown form tells its native editor. */
public interface TextFieldPeer extends ItemPeer {
    /** As TextBoxPeer's: each change of the text carries its number and the reports heard. */
    void updateTextField(Item field, int change, int heard, int position, int count, String text);

    void setTextFieldConstraints(Item field, int change, int heard, int constraints);

    void setTextFieldMaxSize(Item field, int change, int heard, int size);

    void setTextFieldInputMode(Item field, String mode);

    void textFieldHeard(Item field, int change, int heard);
}
