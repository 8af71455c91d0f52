package com.vorx.midp.lcdui;

import javax.microedition.lcdui.List;

/** Hears when the focused entry of a list changes. */
public interface ListFocusListener {
    /** No entry has the focus. */
    int NO_FOCUS = -1;

    void focusChanged(int index, List list);
}
