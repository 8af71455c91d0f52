package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;

/** What an alert tells its native screen beyond what every displayable does. */
public interface AlertPeer extends DisplayablePeer {
    void setAlertString(Alert alert, String text);

    /** The alert's image changed. */
    void setAlertImage(Alert alert);

    void alertChanged(Alert alert, int timeout);

    void setAlertType(Alert alert, AlertType type);

    /** The alert is being dismissed: by its time-out (true) or by a command (false). */
    void alertTimerEvent(Alert alert, boolean timedOut);
}
