package com.vorx.midp.lcdui;

import javax.microedition.lcdui.TextBox;

/** What a shown text box tells its native editor beyond its title, ticker and commands. */
public interface TextBoxPeer extends DisplayablePeer {
    /** In the native text, count characters from position are replaced by text (null: none). */
    void updateTextBox(TextBox box, int position, int count, String text);

    /** New constraints; emptiesText: they refused the text, which is emptied with them. */
    void setTextBoxConstraints(TextBox box, int constraints, boolean emptiesText);

    /** The new maximum size; a text past it loses its end, as the class side's did. */
    void setTextBoxMaxSize(TextBox box, int size);

    void setTextBoxInputMode(TextBox box, String mode);
}
