package com.vorx.midp.lcdui;

/** Hears when the focused entry of a list changes (-1: no entry has the focus). */
public interface ListFocusListener {
    void focusChanged(int index);
}
