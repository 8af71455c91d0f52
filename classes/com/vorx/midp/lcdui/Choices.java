package com.vorx.midp.lcdui;

import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.List;

/** The elements of a list or choice group as its native control is made with them. */
final class Choices {
    final String[] texts;
    /** The immutable copies of the elements' images (null: none). */
    final Image[] images;
    /** 1 for a selected element, else 0. */
    final int[] selected;

    private Choices(int size) {
        texts = new String[size];
        images = new Image[size];
        selected = new int[size];
    }

    private Choices withFlags(boolean[] flags) {
        for (int i = 0; i < flags.length; i++) {
            selected[i] = flags[i] ? 1 : 0;
        }
        return this;
    }

    static Choices of(List list) {
        Choices c = new Choices(list.size());
        for (int i = 0; i < c.texts.length; i++) {
            c.texts[i] = list.getString(i);
            c.images[i] = LcduiAccess.lcdui().listGetDisplayImage(list, i);
        }
        boolean[] flags = new boolean[c.texts.length];
        list.getSelectedFlags(flags);
        return c.withFlags(flags);
    }

    static Choices of(ChoiceGroup group) {
        Choices c = new Choices(group.size());
        for (int i = 0; i < c.texts.length; i++) {
            c.texts[i] = group.getString(i);
            c.images[i] = LcduiAccess.lcdui().choiceGroupGetDisplayImage(group, i);
        }
        boolean[] flags = new boolean[c.texts.length];
        group.getSelectedFlags(flags);
        return c.withFlags(flags);
    }
}
