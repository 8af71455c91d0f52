package com.vorx.midp.lcdui;

import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;

/**
 * Makes the native counterpart of an item on the form shown, by the item's class, with its
 * label, layout, commands and default command, and records its id.
 */
final class ItemCreator {
    /** The width a custom item's preferred height is asked for. */
    static final int CUSTOM_ITEM_WIDTH_LIMIT = 160;

    private ItemCreator() {
    }

    /**
     * Asks a custom item its sizes ahead of the build that shows it, with no lock held; the
     * build takes the preferred size from there instead of asking again.
     */
    static void askSize(CustomItem c) {
        LcduiAccess.lcdui().customItemSetAskedSize(c, sizeOf(c));
    }

    /**
     * A custom item made without its sizes asked ahead (the screen made again as its display
     * comes to the front or turns, an item added to the shown form): the item's code is not
     * asked here, under the LCDUI lock (and maybe the scheduler's), but by a serial call of
     * the display in front, which hands the native item the answer. Until then it keeps the
     * size it was last made with, or none.
     */
    private static int[] sizeLater(final CustomItem c) {
        Display front = LcduiAccess.lcdui().foregroundDisplay();
        if (front != null) {
            LcduiAccess.lcdui().displayRequestCallSerially(front, new Runnable() {
                public void run() {
                    CustomItems.invalidate(c);
                }
            });
        }
        int[] kept = LcduiAccess.lcdui().customItemKeptSize(c);
        return kept != null ? kept : new int[2];
    }

    /** The four sizes asked in order; the preferred width and height answered. */
    private static int[] sizeOf(CustomItem c) {
        LcduiAccess.lcdui().customItemMinContentWidth(c);
        LcduiAccess.lcdui().customItemMinContentHeight(c);
        int height = LcduiAccess.lcdui().customItemPrefContentHeight(c, CUSTOM_ITEM_WIDTH_LIMIT);
        int width = LcduiAccess.lcdui().customItemPrefContentWidth(c, height);
        return new int[] {width, height};
    }

    static void create(PeerIds ids, Item item) {
        Command defaultCommand = LcduiAccess.lcdui().itemGetDefaultCommand(item);
        if (defaultCommand != null) {
            ids.registerCommand(defaultCommand);
        }
        Command[] commands = CommandTexts.of(item);
        for (int i = 0; i < commands.length; i++) {
            ids.registerCommand(commands[i]);
        }
        String[] texts = CommandTexts.texts(commands);
        int[] words = CommandTexts.words(commands);
        int defaultId = defaultCommand == null ? 0 : PeerIds.of(defaultCommand);
        int id;
        if (item instanceof CustomItem) {
            CustomItem c = (CustomItem) item;
            int[] size = LcduiAccess.lcdui().customItemTakeAskedSize(c);
            if (size == null) {
                size = sizeLater(c);
            }
            // The item is entered first: its size, show and paint events may come at once.
            id = FormNatives.createCustomItem(LcduiAccess.lcdui().itemLabel(c), LcduiAccess.lcdui().itemLayout(c), size[0], size[1],
                    texts, words, defaultId);
        } else if (item instanceof ChoiceGroup) {
            ChoiceGroup g = (ChoiceGroup) item;
            Choices elements = Choices.of(g);
            id = FormNatives.createChoiceGroup(LcduiAccess.lcdui().itemLabel(g), LcduiAccess.lcdui().itemLayout(g),
                    LcduiAccess.lcdui().choiceGroupGetType(g), elements.texts, elements.images,
                    elements.selected, texts, words, defaultId);
        } else if (item instanceof DateField) {
            DateField f = (DateField) item;
            long wall = WallClock.of(f);
            id = FormNatives.createDateField(LcduiAccess.lcdui().itemLabel(f),
                    LcduiAccess.lcdui().itemLayout(f), LcduiAccess.lcdui().dateFieldInputMode(f),
                    LcduiAccess.lcdui().dateFieldDate(f) != null, (int) (wall >>> 32), (int) wall,
                    texts, words, defaultId);
        } else if (item instanceof Gauge) {
            Gauge g = (Gauge) item;
            int[] state = LcduiAccess.lcdui().gaugeState(g);
            id = FormNatives.createGauge(LcduiAccess.lcdui().itemLabel(g),
                    LcduiAccess.lcdui().itemLayout(g), state[0] != 0, state[1], state[2], texts,
                    words, defaultId);
        } else if (item instanceof ImageItem) {
            ImageItem i = (ImageItem) item;
            id = FormNatives.createImageItem(LcduiAccess.lcdui().itemLabel(i), LcduiAccess.lcdui().itemLayout(i),
                    LcduiAccess.lcdui().imageItemGetDisplayImage(i), LcduiAccess.lcdui().imageItemGetEffectiveMode(i),
                    texts, words, defaultId);
        } else if (item instanceof Spacer) {
            Spacer sp = (Spacer) item;
            id = FormNatives.createSpacer(LcduiAccess.lcdui().itemLabel(sp), LcduiAccess.lcdui().itemLayout(sp),
                    LcduiAccess.lcdui().spacerGetMinWidth(sp), LcduiAccess.lcdui().spacerGetMinHeight(sp));
        } else if (item instanceof TextField) {
            TextField t = (TextField) item;
            id = FormNatives.createTextField(LcduiAccess.lcdui().itemLabel(t),
                    LcduiAccess.lcdui().textFieldString(t), LcduiAccess.lcdui().textFieldConstraints(t),
                    LcduiAccess.lcdui().textFieldMaxSize(t), LcduiAccess.lcdui().textFieldChange(t),
                    LcduiAccess.lcdui().itemLayout(t), texts,
                    words, defaultId);
        } else if (item instanceof StringItem) {
            StringItem s = (StringItem) item;
            id = FormNatives.createStringItem(LcduiAccess.lcdui().itemLabel(s), LcduiAccess.lcdui().stringItemText(s),
                    LcduiAccess.lcdui().stringItemGetEffectiveMode(s), LcduiAccess.lcdui().itemLayout(s), texts, words,
                    defaultId);
        } else {
            return;
        }
        ids.putItem(id, item);
    }
}
