package com.vorx.midp.lcdui;

import javax.microedition.lcdui.TextBox;

/** What a shown text box tells its native editor beyond its title, ticker and commands. */
public interface TextBoxPeer extends DisplayablePeer {
    /**
     * Each change of the text carries its number (change), which the editor's reports echo,
     * and how many reports under the change before it this side had heard (heard). In the
     * native text, count characters from position are replaced by text (null: none;
     * count -1: the whole text).
     */
    void updateTextBox(TextBox box, int change, int heard, int position, int count, String text);

    /** New constraints; a text they refuse is emptied with them, as the class side's was. */
    void setTextBoxConstraints(TextBox box, int change, int heard, int constraints);

    /** The new maximum size; a text past it loses its end, as the class side's did. */
    void setTextBoxMaxSize(TextBox box, int change, int heard, int size);

    void setTextBoxInputMode(TextBox box, String mode);

    /**
     * This side heard that many more of the editor's reports under change since the change or
     * its last count; the editor drops what it kept of them.
     */
    void textBoxHeard(TextBox box, int change, int heard);
}
