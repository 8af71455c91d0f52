package com.vorx.midp;

import javax.microedition.midlet.MIDlet;
import javax.microedition.midlet.MIDletStateChangeException;

/**
 * The life-cycle calls of a MIDlet, which MIDlet keeps protected: the MIDlet package
 * installs the one implementation when its class initialises.
 */
public interface MIDletCaller {
    void startApp(MIDlet midlet) throws MIDletStateChangeException;

    void pauseApp(MIDlet midlet);

    void destroyApp(MIDlet midlet, boolean unconditional) throws MIDletStateChangeException;
}
