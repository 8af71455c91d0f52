package com.vorx.midp.lcdui;

import com.vorx.midp.DisplayInfo;
import javax.microedition.lcdui.Display;

/**
 * The display capabilities of the device: every answer comes from the display metrics
 * (DisplayInfo), the same for every display and item. The peer answers through it.
 */
public final class DefaultDisplayCapabilities implements DisplayCapabilities {
    public int getFullWidth(Display display) {
        return DisplayInfo.fullScreenWidth;
    }

    public int getFullHeight(Display display) {
        return DisplayInfo.fullScreenHeight;
    }

    public boolean isColor(Display display) {
        return DisplayInfo.colour;
    }

    public int numColors(Display display) {
        return 1 << DisplayInfo.screenDepth;
    }

    public int numAlphaLevels(Display display) {
        return DisplayInfo.screenAlphaLevels;
    }

    public boolean hasPointerEvents(Display display) {
        return DisplayInfo.pointer;
    }

    /** The pointer's motion comes with the pointer. */
    public boolean hasPointerMotionEvents(Display display) {
        return DisplayInfo.pointer;
    }

    public boolean hasRepeatEvents(Display display) {
        return DisplayInfo.repeat;
    }

    public boolean isDoubleBuffered(Display display) {
        return DisplayInfo.doubleBufferedScreen;
    }

    public boolean hasItemPointerEvents(Object item) {
        return DisplayInfo.pointer;
    }

    public boolean hasItemPointerMotionEvents(Object item) {
        return DisplayInfo.pointer;
    }

    public boolean hasItemRepeatEvents(Object item) {
        return DisplayInfo.repeat;
    }
}
