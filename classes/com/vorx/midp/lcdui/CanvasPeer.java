package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Canvas;

/** What a canvas tells its native screen beyond what every displayable does. */
public interface CanvasPeer extends DisplayablePeer {
    void setFullScreenMode(Canvas canvas, boolean mode);

    /** The canvas came to the screen (true) or left it (false). */
    void visibilityChanged(Canvas canvas, boolean shown);
}
