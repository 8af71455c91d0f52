package com.vorx.midp.lcdui;

import java.util.Date;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemCommandListener;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;

/**
 * What the items of the shown form tell their native counterparts: one object serves every
 * item kind of a peer (the form hands each item the listener of its kind, which is this
 * object). A change reaches the form window only while the item has its id; before that,
 * the item's fields are the only copy and its native counterpart is made from them.
 */
final class ItemPeers implements StringItemPeer, ChoiceGroupPeer, GaugePeer, DateFieldPeer,
        ImageItemPeer, SpacerPeer, TextFieldPeer {
    private final FormWindowPeer peer;
    private final PeerIds ids;

    ItemPeers(FormWindowPeer peer, PeerIds ids) {
        this.peer = peer;
        this.ids = ids;
    }

    // Every item.

    public void addItemCommand(Item item, Command c) {
        ids.registerCommand(c);
        if (PeerIds.of(item) != 0) {
            FormNatives.addItemCommand(PeerIds.of(item), CommandTexts.label(c),
                    CommandTexts.longLabel(c), c.getCommandType(), c.getPriority(), PeerIds.of(c));
        }
    }

    public void removeItemCommand(Item item, Command c) {
        int command = PeerIds.ofOrZero(c);
        if (PeerIds.of(item) != 0 && command != 0) {
            FormNatives.removeItemCommand(PeerIds.of(item), command);
        }
    }

    public void setDefaultItemCommand(Item item, Command c) {
        if (c != null) {
            ids.registerCommand(c);
        }
        if (PeerIds.of(item) != 0) {
            FormNatives.setDefaultItemCommand(PeerIds.of(item), c == null ? 0 : PeerIds.of(c));
        }
    }

    public void setItemLabel(Item item, String label) {
        if (PeerIds.of(item) != 0) {
            FormNatives.setItemLabel(PeerIds.of(item), label);
        }
    }

    public void setItemLayout(Item item, int layout) {
        if (PeerIds.of(item) != 0) {
            FormNatives.setItemLayout(PeerIds.of(item), layout);
        }
    }

    public void setItemPreferredSize(Item item, int width, int height) {
    }

    public void setItemCommandListener(Item item, ItemCommandListener listener) {
    }

    /** An item whose look changes with its commands is made again in its place. */
    private void rebuild(Item item) {
        Object owner = LcduiAccess.lcdui().itemGetParent(item);
        if (PeerIds.of(item) == 0 || !(owner instanceof Form)) {
            return;
        }
        Form form = (Form) owner;
        int index = LcduiAccess.lcdui().formIndexOf(form, item);
        peer.updateFormItems(form, item, index, 1);
        peer.layoutFormItems(form, item, index, 1);
    }

    // String items.

    public void setStringItemText(StringItem item, String text) {
        if (PeerIds.of(item) != 0) {
            FormNatives.setStringItemText(PeerIds.of(item), text);
        }
    }

    public void setStringItemFont(StringItem item, Font font) {
    }

    public void stringItemCommandsChanged(StringItem item, int mode) {
        rebuild(item);
    }

    // Choice groups.

    public void setChoiceFitPolicy(ChoiceGroup group, int policy) {
    }

    public void updateChoiceElements(ChoiceGroup group, String text, Image image, int index,
            int count) {
        if (PeerIds.of(group) != 0) {
            FormNatives.choiceElements(PeerIds.of(group), text, image, index, count);
        }
    }

    public void setChoiceFont(ChoiceGroup group, int index, Font font) {
    }

    public void setChoiceSelectedFlags(ChoiceGroup group, boolean[] flags) {
        if (PeerIds.of(group) != 0) {
            for (int i = 0; i < flags.length; i++) {
                FormNatives.choiceSelected(PeerIds.of(group), i, flags[i]);
            }
        }
    }

    public void setChoiceSelectedIndex(ChoiceGroup group, int index, boolean selected) {
        if (PeerIds.of(group) != 0) {
            FormNatives.choiceSelected(PeerIds.of(group), index, selected);
        }
    }

    // Gauges.

    public void setGaugeMaxValue(Gauge gauge, int maxValue, int value) {
        if (PeerIds.of(gauge) != 0) {
            FormNatives.gauge(PeerIds.of(gauge), true, maxValue, value);
        }
    }

    public void setGaugeValue(Gauge gauge, int value) {
        if (PeerIds.of(gauge) != 0) {
            FormNatives.gauge(PeerIds.of(gauge), false, 0, value);
        }
    }

    // Date fields: the native field shows the field's own wall-clock time.

    public void setDateInputMode(DateField field, int mode, Date date) {
        sendDate(field, true, mode, date);
    }

    public void setDate(DateField field, Date date) {
        sendDate(field, false, 0, LcduiAccess.lcdui().dateFieldDate(field));
    }

    private static void sendDate(DateField field, boolean withMode, int mode, Date date) {
        if (PeerIds.of(field) != 0) {
            long wall = date == null ? 0 : WallClock.of(field);
            FormNatives.dateField(PeerIds.of(field), withMode, mode, date != null,
                    (int) (wall >>> 32), (int) wall);
        }
    }

    // Image items.

    public void setImageItemAltText(ImageItem item, String text) {
    }

    public void setImageItemImage(ImageItem item, Image image) {
        if (PeerIds.of(item) != 0) {
            FormNatives.imageItemImage(PeerIds.of(item), image);
        }
    }

    public void imageItemCommandsChanged(ImageItem item, int mode) {
        rebuild(item);
    }

    // Spacers.

    public void setSpacerMinimumSize(Spacer spacer, int width, int height) {
        if (PeerIds.of(spacer) != 0) {
            FormNatives.spacerSize(PeerIds.of(spacer), width, height);
        }
    }

    // Text fields.

    public void updateTextField(Item field, int change, int heard, int position, int count, String text) {
        if (PeerIds.of(field) != 0) {
            FormNatives.updateTextField(PeerIds.of(field), change, heard, position, count, text);
        }
    }

    public void setTextFieldConstraints(Item field, int change, int heard, int constraints) {
        if (PeerIds.of(field) != 0) {
            FormNatives.setTextFieldConstraints(PeerIds.of(field), change, heard, constraints);
        }
    }

    public void setTextFieldInputMode(Item field, String mode) {
        if (PeerIds.of(field) != 0) {
            FormNatives.setTextFieldInputMode(PeerIds.of(field));
        }
    }

    public void setTextFieldMaxSize(Item field, int change, int heard, int size) {
        if (PeerIds.of(field) != 0) {
            FormNatives.setTextFieldMaxSize(PeerIds.of(field), change, heard, size);
        }
    }

    public void textFieldHeard(Item field, int change, int heard) {
        if (PeerIds.of(field) != 0) {
            FormNatives.textFieldHeard(PeerIds.of(field), change, heard);
        }
    }
}
