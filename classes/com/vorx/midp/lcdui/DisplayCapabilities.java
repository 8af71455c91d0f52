package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Display;

/** What a display can show and report; the three item queries take an item. */
public interface DisplayCapabilities {
    int getFullWidth(Display display);

    int getFullHeight(Display display);

    boolean isColor(Display display);

    int numColors(Display display);

    int numAlphaLevels(Display display);

    boolean hasPointerEvents(Display display);

    boolean hasPointerMotionEvents(Display display);

    boolean hasRepeatEvents(Display display);

    boolean isDoubleBuffered(Display display);

    boolean hasItemPointerEvents(Object item);

    boolean hasItemPointerMotionEvents(Object item);

    boolean hasItemRepeatEvents(Object item);
}
