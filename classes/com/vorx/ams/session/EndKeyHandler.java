package com.vorx.ams.session;

import javax.microedition.lcdui.Display;

/**
 * A MIDlet that handles the end key itself while it is in front: the application manager,
 * which walks up its folders and at the top ends the runtime. It names itself to the
 * scheduler while it runs (Scheduler.setEndKeyHandler).
 */
public interface EndKeyHandler {
    /** The display on whose serial calls the key is handled. */
    Display getDisplay();

    /** The end key was released while the handler was in front. */
    void handleEndKey();
}
