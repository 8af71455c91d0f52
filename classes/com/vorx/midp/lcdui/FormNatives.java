package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Image;

/**
 * The natives of the form window's peer, on the VM thread. Each that changes the screen sends
 * the form window one message and returns once it is handled. Commands travel as their
 * texts (label and long label for each) and their words (type, priority and id for each).
 */
final class FormNatives {
    private FormNatives() {
    }

    /** The native-form event queue: the first reference makes it, the last one destroys it. */
    static native void createEventQueue();

    static native void destroyEventQueue();

    /** Native-form events go to that peer from now on; -1 posts none. */
    static native void setEventTarget(int target);

    /** Leaves full screen, empties the form window and restarts the command ids. */
    static native void resetScreen();

    static native int nextCommandId();

    /**
     * Shows a screen of that kind with its title, ticker and commands (an alert also with its
     * text and image); answers its id.
     */
    static native int showScreen(int kind, String title, String ticker, String[] commandTexts,
            int[] commandWords, boolean fullScreen, String alertText, Image alertImage);

    /**
     * Shows a list of that type with its title, ticker and commands, its elements (texts,
     * images, selection: 1 selected, 0 not) and its select command's id (0: none); answers
     * its id.
     */
    static native int showList(String title, String ticker, String[] commandTexts,
            int[] commandWords, int type, String[] elements, Image[] images, int[] selected,
            int selectCommand);

    /** The list shown: count elements at index are replaced by the element (text null: none). */
    static native void listElements(String text, Image image, int index, int count);

    static native void listSelected(int index, boolean selected);

    /** The list shown takes that select command (0: none). */
    static native void listSelectCommand(int command);

    /**
     * Shows a text box with its title, ticker and commands, its text, constraints and maximum
     * size, and the number of the box's last change (which the editor's reports echo);
     * answers its id (its editor's native handle).
     */
    static native int showTextBox(String title, String ticker, String[] commandTexts,
            int[] commandWords, String text, int constraints, int maxSize, int change);

    /**
     * Change number change of the text box: in its editor, count characters at position are
     * replaced by text (null: none; count -1: the whole text). heard: how many of the editor's
     * reports under the change before it had reached the class side (the editor's typing they
     * did not bring is still on its way). The same with each change below.
     */
    static native void updateTextBox(int box, int change, int heard, int position, int count, String text);

    /**
     * New constraints for the editor, with its text emptied in the same message when they
     * refuse it: no character the user types falls between the two.
     */
    static native void setTextBoxConstraints(int box, int change, int heard, int constraints);

    /** The input mode: the editor takes it and changes nothing. */
    static native void setTextBoxInputMode(int box);

    /** The editor's new maximum size, its text cut to it in the same message. */
    static native void setTextBoxMaxSize(int box, int change, int heard, int size);

    static native int textBoxCaretPosition(int box);

    /**
     * The class side heard that many more of the editor's reports under change, since the
     * change or its last count: the editor drops what it kept of them.
     */
    static native void textBoxHeard(int box, int change, int heard);

    /**
     * Makes a text field with its text, constraints, maximum size, the number of its last
     * change, commands and default command (0: none) on the form shown, after its last item;
     * answers its id.
     */
    static native int createTextField(String label, String text, int constraints, int maxSize,
            int change, int layout, String[] commandTexts, int[] commandWords, int defaultCommand);

    /** As updateTextBox, in the text field's editor. */
    static native void updateTextField(int field, int change, int heard, int position, int count,
            String text);

    /** As setTextBoxConstraints, for the text field's editor. */
    static native void setTextFieldConstraints(int field, int change, int heard, int constraints);

    /** The input mode: the editor takes it and changes nothing. */
    static native void setTextFieldInputMode(int field);

    /** The editor's new maximum size, its text cut to it in the same message. */
    static native void setTextFieldMaxSize(int field, int change, int heard, int size);

    /** As textBoxHeard, for the text field's editor. */
    static native void textFieldHeard(int field, int change, int heard);

    static native int textFieldCaretPosition(int field);

    /** The alert shown gets that text or image; each answers whether its content scrolls. */
    static native boolean setAlertString(String text);

    static native boolean setAlertImage(Image image);

    /** The alert shown is being dismissed: its content goes. */
    static native void alertTimeout(boolean timedOut);

    /** The system sound of an alert type code (1 info to 5 confirmation; others a beep). */
    static native void beep(int alertTypeCode);

    static native void setTitle(String title);

    /** The ticker's text, or none. */
    static native void setTicker(String text);

    static native void addCommand(String label, String longLabel, int type, int priority, int id);

    static native void removeCommand(int id);

    /** The screen's commands are these now. */
    static native void setCommands(String[] commandTexts, int[] commandWords);

    static native void setFullScreenMode(int id, boolean on);

    /**
     * Makes a string item with its commands and default command (0: none) on the form shown,
     * after its last item; answers its id.
     */
    static native int createStringItem(String label, String text, int appearance, int layout,
            String[] commandTexts, int[] commandWords, int defaultCommand);

    /**
     * Makes a custom item of that preferred content size with its commands and default
     * command (0: none) on the form shown; it is then told its size, shown and painted
     * (native-form events). Answers its id.
     */
    static native int createCustomItem(String label, int layout, int width, int height,
            String[] commandTexts, int[] commandWords, int defaultCommand);

    /**
     * Makes a choice group of that type with its elements (texts, images, selection), its
     * commands and default command (0: none) on the form shown; answers its id.
     */
    static native int createChoiceGroup(String label, int layout, int type, String[] elements,
            Image[] images, int[] selected, String[] commandTexts, int[] commandWords,
            int defaultCommand);

    /** Count elements of the group at index are replaced by the element (text null: none). */
    static native void choiceElements(int item, String text, Image image, int index, int count);

    static native void choiceSelected(int item, int index, boolean selected);

    /**
     * Makes a gauge (maximum -1: indefinite) with its commands and default command on the
     * form shown; answers its id.
     */
    static native int createGauge(String label, int layout, boolean interactive, int maximum,
            int value, String[] commandTexts, int[] commandWords, int defaultCommand);

    /** The gauge's value, with its maximum when withMaximum. */
    static native void gauge(int item, boolean withMaximum, int maximum, int value);

    /**
     * Makes a date field of that mode showing the wall-clock time (milliseconds in two
     * halves) when it has a date; answers its id.
     */
    static native int createDateField(String label, int layout, int mode, boolean hasDate,
            int high, int low, String[] commandTexts, int[] commandWords, int defaultCommand);

    /** The date field's wall-clock time (or none), with its mode when withMode. */
    static native void dateField(int item, boolean withMode, int mode, boolean hasDate, int high,
            int low);

    static native int createImageItem(String label, int layout, Image image, int appearance,
            String[] commandTexts, int[] commandWords, int defaultCommand);

    /** The image item shows that immutable image (null: none). */
    static native void imageItemImage(int item, Image image);

    static native int createSpacer(String label, int layout, int width, int height);

    static native void spacerSize(int item, int width, int height);

    /** The alert shown takes that item (0: none) as its indicator; the one before goes. */
    static native void alertIndicator(int item);

    /** The custom item shows what was painted into the image. */
    static native void paintCustomItem(int item, Image image);

    static native int customItemWidth(int item);

    static native int customItemHeight(int item);

    /** The custom item's preferred content size changed; it is then told its size and painted. */
    static native void invalidateCustomItem(int item, int width, int height);

    /** The custom item's answer to a traversal into it. */
    static native void traverseCustomItem(int item, boolean result, int direction);

    static native void addItemCommand(int item, String label, String longLabel, int type,
            int priority, int id);

    static native void removeItemCommand(int item, int command);

    /** The item's default command (0: none). */
    static native void setDefaultItemCommand(int item, int command);

    /** Removes count items at index of the form shown and puts the item (0: none) there. */
    static native void replaceItems(int form, int item, int index, int count);

    /** Gives the item the input focus and scrolls it into view. */
    static native void focusItem(int item);

    /** The item reports its value (the item focused before another one). */
    static native void commitItem(int item);

    static native void setItemLabel(int item, String label);

    static native void setItemLayout(int item, int layout);

    static native void setStringItemText(int item, String text);

    /** Copies that region of the image to the same place of the form window. */
    static native void flush(Image image, int x, int y, int w, int h);

    static native int screenWidth();

    static native int screenHeight();

    /** The height of a screen below the top bar and above the menu bar, or of all of it. */
    static native int displayableHeight(boolean fullScreen);

    /** The display turned: the screen size from now on. */
    static native void setScreenSize(int w, int h);

    static native int getColor(int specifier);

}
