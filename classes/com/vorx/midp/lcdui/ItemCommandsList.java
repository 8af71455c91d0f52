package com.vorx.midp.lcdui;

import com.vorx.util.ObjectList;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.List;

/**
 * A List whose entries carry commands of their own: while an entry has the focus its
 * commands are added to the list's, and they leave again when the focus moves on.
 */
public class ItemCommandsList extends List implements ListFocusListener {
    /** The commands of the focused entry, as added to the list now. */
    private Command[] focusedCommands;
    /** One element per entry, in list order: its Command[] or null. */
    private final ObjectList entryCommands;

    public ItemCommandsList(String title, int listType) {
        super(title, listType);
        entryCommands = new ObjectList(10, 0);
        LcduiAccess.lcdui().listSetListFocusListener(this, this);
    }

    public ItemCommandsList(String title, int listType, String[] stringElements,
            Image[] imageElements) {
        super(title, listType, stringElements, imageElements);
        entryCommands = new ObjectList(stringElements.length, 0);
        LcduiAccess.lcdui().listSetListFocusListener(this, this);
    }

    public int append(String stringPart, Image imagePart) {
        return append(stringPart, imagePart, null);
    }

    public int append(String stringPart, Image imagePart, Command[] commands) {
        int index = super.append(stringPart, imagePart);
        entryCommands.addElement(commands);
        return index;
    }

    public void insert(int elementNum, String stringPart, Image imagePart) {
        insert(elementNum, stringPart, imagePart, null);
    }

    public void insert(int elementNum, String stringPart, Image imagePart, Command[] commands) {
        super.insert(elementNum, stringPart, imagePart);
        entryCommands.insertElementAt(commands, elementNum);
    }

    public void delete(int elementNum) {
        super.delete(elementNum);
        entryCommands.removeElementAt(elementNum);
    }

    public void deleteAll() {
        super.deleteAll();
        entryCommands.removeAllElements();
    }

    public void focusChanged(int index, List list) {
        Command[] commands = index == NO_FOCUS ? null : (Command[]) entryCommands.elementAt(index);
        if (commands == focusedCommands) {
            return;
        }
        boolean changed = false;
        if (focusedCommands != null) {
            changed = LcduiAccess.lcdui().displayableRemoveItemCommands(this, focusedCommands);
        }
        if (commands != null) {
            changed = LcduiAccess.lcdui().displayableAddItemCommands(this, commands) || changed;
        }
        focusedCommands = commands;
        if (changed) {
            LcduiAccess.lcdui().displayableNotifyCommandsChanged(this);
        }
    }
}
