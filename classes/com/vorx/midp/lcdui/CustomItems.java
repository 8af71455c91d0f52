package com.vorx.midp.lcdui;

import javax.microedition.lcdui.CustomItem;
import javax.microedition.lcdui.Display;

/**
 * The custom items of the shown form: their content size and new preferred size for the
 * native item, and traversal into them, with the item a traversal entered last (left when
 * the screen goes).
 */
final class CustomItems {
    /** The custom item a traversal entered last (its traverse answered true), or null. */
    private CustomItem traversedItem;

    static int contentWidth(CustomItem item) {
        int id = PeerIds.of(item);
        return id == 0 ? 0 : FormNatives.customItemWidth(id);
    }

    static int contentHeight(CustomItem item) {
        int id = PeerIds.of(item);
        return id == 0 ? 0 : FormNatives.customItemHeight(id);
    }

    /** The item's preferred size changed: the native item takes the new one. */
    static void invalidate(CustomItem item) {
        if (PeerIds.of(item) == 0) {
            return;
        }
        int height = LcduiAccess.lcdui().customItemPrefContentHeight(item,
                ItemCreator.CUSTOM_ITEM_WIDTH_LIMIT);
        int width = LcduiAccess.lcdui().customItemPrefContentWidth(item, height);
        FormNatives.invalidateCustomItem(PeerIds.of(item), width, height);
    }

    /** A traversal into the custom item: traverse, then the form window hears the result. */
    void traverse(CustomItem item, int direction, int viewportWidth, int viewportHeight,
            int[] visible) {
        boolean result = LcduiAccess.lcdui().customItemFireTraverse(item, direction, viewportWidth,
                viewportHeight, visible);
        if (result) {
            traversedItem = item;
        } else {
            LcduiAccess.lcdui().customItemFireTraverseOut(item);
        }
        if (PeerIds.of(item) != 0) {
            FormNatives.traverseCustomItem(PeerIds.of(item), result, direction);
        }
    }

    void traversedOut(CustomItem item) {
        traversedItem = null;
        LcduiAccess.lcdui().customItemFireTraverseOut(item);
    }

    /**
     * The screen goes: the item a traversal entered hears it is left, by a serial call of the
     * display: a switch holds the LCDUI lock, under which the suite's code does not run.
     */
    void leave(Display display) {
        final CustomItem item = traversedItem;
        if (item != null) {
            traversedItem = null;
            if (display != null) {
                LcduiAccess.lcdui().displayRequestCallSerially(display, new Runnable() {
                    public void run() {
                        LcduiAccess.lcdui().customItemFireTraverseOut(item);
                    }
                });
            }
        }
    }
}
