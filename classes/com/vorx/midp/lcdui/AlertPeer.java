package com.vorx.midp.lcdui;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Gauge;

/** What an alert tells its native screen beyond what every displayable does. */
public interface AlertPeer extends DisplayablePeer {
    void setAlertString(Alert alert, String text);

    /** The alert's image changed. */
    void setAlertImage(Alert alert);

    /** Before the indicator changes from old to gauge (either may be null). */
    void setAlertIndicator(Alert alert, Gauge old, Gauge gauge);

    /** After the alert took gauge (or none) as its indicator in place of old. */
    void createAlertIndicator(Alert alert, Gauge old, Gauge gauge);

    void alertChanged(Alert alert, int timeout);

    void setAlertType(Alert alert, AlertType type);

    /** The alert is being dismissed: by its time-out (true) or by a command (false). */
    void alertTimerEvent(Alert alert, boolean timedOut);
}
