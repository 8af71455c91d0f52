package com.vorx.ams.session;

import com.vorx.ams.CommandOutput;
import com.vorx.ams.Localizer;
import com.vorx.midp.MIDletProxy;
import com.vorx.util.ThrowableText;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;

/**
 * What a session tells the user outside the suite's screens: the error dialogue and the
 * task manager's alerts. Outside a session, or without a window, errors are only
 * recorded in the trace.
 */
final class Dialogues {
    private Dialogues() {
    }

    /**
     * The error dialogue of a session. Outside a session, and when nobody sees the screen
     * (no window: its OK could never be chosen), the error is only recorded; the callers
     * print it on the console.
     */
    static void showError(String title, String text) {
        Scheduler.record("error " + title + ": " + text);
        if (RunningSuite.current == null || !"on".equals(System.getProperty("com.vorx.window"))) {
            return;
        }
        try {
            Dialogue.show(title, text);
        } catch (RuntimeException e) {
            CommandOutput.console(title + ": " + CommandOutput.oneLine(text));
        }
    }

    /**
     * A life-cycle call failed: the console and the dialogue give the reason (outside a
     * session it is recorded).
     */
    static void lifecycleError(MIDletProxy proxy, Throwable error) {
        String reason = ThrowableText.of(error);
        if (RunningSuite.current == null) {
            Scheduler.record("error " + proxy.getDisplayName() + ": " + reason);
            return;
        }
        if (RunningSuite.current.midletFailure == null) {
            RunningSuite.current.midletFailure = error;
        }
        String title = Localizer.amsTextNoArgs(49);
        String text = Localizer.amsText(146,
                new String[] {proxy.getDisplayName(), reason});
        // The console's line: the suite's texts escaped, the dialogue's line break a space.
        String line = Localizer.amsText(146, new String[] {
            CommandOutput.oneLine(proxy.getDisplayName()), CommandOutput.oneLine(reason)});
        CommandOutput.console(title + ": " + line.replace('\n', ' '));
        showError(title, text);
    }

    /** Shows an alert through the task manager, titled by its type. */
    static void alert(String text, AlertType type) {
        int title;
        if (type == AlertType.ALARM) {
            title = 643;
        } else if (type == AlertType.CONFIRMATION) {
            title = 644;
        } else if (type == AlertType.ERROR) {
            title = 49;
        } else if (type == AlertType.INFO) {
            title = 50;
        } else if (type == AlertType.WARNING) {
            title = 48;
        } else {
            title = 0;
        }
        Alert alert = new Alert(Localizer.amsTextNoArgs(title), text, null, type);
        alert.setTimeout(Alert.FOREVER);
        synchronized (Scheduler.lock) {
            if (Session.taskManager == null) {
                return;
            }
            Session.taskManager.showAlert(alert);
            if (Session.taskManager.showing()) {
                Foreground.showTaskManager();
            }
        }
    }
}
