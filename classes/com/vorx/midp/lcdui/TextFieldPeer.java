package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Item;

/** What a text field of a shown form tells its native editor. */
public interface TextFieldPeer extends ItemPeer {
    /** In the native text, count characters from position are replaced by text (null: none). */
    void updateTextField(Item field, int position, int count, String text);

    /** New constraints; emptiesText: they refused the text, which is emptied with them. */
    void setTextFieldConstraints(Item field, int constraints, boolean emptiesText);

    /** The new maximum size; a text past it loses its end, as the class side's did. */
    void setTextFieldMaxSize(Item field, int size);

    void setTextFieldInputMode(Item field, String mode);
}
