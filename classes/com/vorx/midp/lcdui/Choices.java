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
        for (int i = 0; i < flags.length && i < selected.length; i++) {
            selected[i] = flags[i] ? 1 : 0;
        }
        return this;
    }

    static Choices of(List list) {
        Choices c = of(LcduiAccess.lcdui().choiceTexts(list), LcduiAccess.lcdui().choiceSelected(list));
        for (int i = 0; i < c.texts.length; i++) {
            c.images[i] = LcduiAccess.lcdui().listGetDisplayImage(list, i);
        }
        return c;
    }

    static Choices of(ChoiceGroup group) {
        Choices c = of(LcduiAccess.lcdui().choiceTexts(group), LcduiAccess.lcdui().choiceSelected(group));
        for (int i = 0; i < c.texts.length; i++) {
            c.images[i] = LcduiAccess.lcdui().choiceGroupGetDisplayImage(group, i);
        }
        return c;
    }

    /** Texts and selection read from the element model, never through overridable getters. */
    private static Choices of(String[] texts, boolean[] flags) {
        Choices c = new Choices(texts.length);
        System.arraycopy(texts, 0, c.texts, 0, texts.length);
        return c.withFlags(flags);
    }
}
