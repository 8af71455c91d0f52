package com.vorx.midp.lcdui;

import javax.microedition.lcdui.TextBox;

/** What a shown text box tells its native editor beyond its title, ticker and commands. */
public interface TextBoxPeer extends DisplayablePeer {
    /** In the native text, count characters from position are replaced by text (null: none). */
    void updateTextBox(TextBox box, int position, int count, String text);

    void setTextBoxConstraints(TextBox box, int constraints);

    void setTextBoxInputMode(TextBox box, String mode);

    void setTextBoxMaxSize(TextBox box, int size);
}
