package com.vorx.midp.lcdui;

import com.vorx.ams.Localizer;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.List;

/**
 * Commands as the natives take them: two texts each (label and long label) and three words
 * each (type, priority and id). The alerts' dismiss command and the lists' select command
 * show the system's texts (the command manager knows the select command by its text).
 */
final class CommandTexts {
    /** What the alerts' dismiss command shows, looked up when it is first shown. */
    private static String dismissLabel;
    /** What the lists' select command shows. */
    private static String selectLabel;

    private CommandTexts() {
    }

    static Command[] of(Displayable d) {
        int count = LcduiAccess.lcdui().displayableGetCommandCount(d);
        Command[] list = new Command[count];
        for (int i = 0; i < count; i++) {
            list[i] = LcduiAccess.lcdui().displayableGetCommand(d, i);
        }
        return list;
    }

    static Command[] of(Item item) {
        int count = LcduiAccess.lcdui().itemGetCommandCount(item);
        Command[] list = new Command[count];
        for (int i = 0; i < count; i++) {
            list[i] = LcduiAccess.lcdui().itemGetCommand(item, i);
        }
        return list;
    }

    static String[] texts(Command[] list) {
        String[] texts = new String[list.length * 2];
        for (int i = 0; i < list.length; i++) {
            texts[2 * i] = label(list[i]);
            texts[2 * i + 1] = longLabel(list[i]);
        }
        return texts;
    }

    /** The words of registered commands. */
    static int[] words(Command[] list) {
        int[] words = new int[list.length * 3];
        for (int i = 0; i < list.length; i++) {
            words[3 * i] = list[i].getCommandType();
            words[3 * i + 1] = list[i].getPriority();
            words[3 * i + 2] = PeerIds.of(list[i]);
        }
        return words;
    }

    static String label(Command c) {
        if (c == Alert.DISMISS_COMMAND) {
            if (dismissLabel == null) {
                dismissLabel = Localizer.text(2, 6, null);
            }
            return dismissLabel;
        }
        if (c == List.SELECT_COMMAND) {
            if (selectLabel == null) {
                selectLabel = Localizer.text(2, 5, null);
            }
            return selectLabel;
        }
        return LcduiAccess.lcdui().commandLabel(c);
    }

    static String longLabel(Command c) {
        return c == Alert.DISMISS_COMMAND || c == List.SELECT_COMMAND ? label(c)
                : LcduiAccess.lcdui().commandLongLabel(c);
    }
}
