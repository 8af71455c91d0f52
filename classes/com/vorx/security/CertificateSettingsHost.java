package com.vorx.security;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;

/**
 * What the certificate settings need of the application manager that opened them: its
 * display, its list read again and shown, and a message over it.
 */
public interface CertificateSettingsHost {
    /** The manager's display, on which the settings are shown. */
    Display getDisplay();

    /** Rebuilds the manager's list for its current folder. */
    void refresh();

    /** Shows the manager's list. */
    void showList();

    /** A message over the manager's list (or over back): informational, or an error. */
    void showMessage(String text, boolean informational, Displayable back);
}
