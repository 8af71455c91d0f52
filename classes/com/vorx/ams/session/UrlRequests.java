package com.vorx.ams.session;

import com.vorx.midp.PlatformRequestCodes;
import com.vorx.midp.PlatformRequests;
import com.vorx.midp.ScreenRotation;
import com.vorx.net.Connections;
import com.vorx.net.RequestText;
import javax.microedition.io.ConnectionNotFoundException;

/**
 * A MIDlet's platform requests (a rotation, a URL the platform opens, a suite to install)
 * and install requests from outside, which the task manager takes over.
 */
final class UrlRequests {
    /** URL of the last install request, read by the task manager. */
    static String pendingInstallUrl;
    /** Set by the task manager: the MIDlet whose platformRequest asked to install must exit. */
    static boolean exitAnswer;
    /** The wait object of the platform request the task manager answered last. */
    static Object answeredWait;

    private UrlRequests() {
    }

    /**
     * A platform request of a MIDlet: a rotation request, a URL the platform opens, or a
     * suite to install (".jad" or ".jar"), for which the task manager decides whether the
     * MIDlet must exit first (true). The install is the user's: asked first (false when
     * refused). ConnectionNotFoundException when nothing handles it, and for a URL with a
     * blank or a control character.
     */
    static boolean platformRequest(String url) throws ConnectionNotFoundException {
        synchronized (Scheduler.lock) {
            if (Session.state == Session.ENDING) {
                throw new ConnectionNotFoundException();
            }
        }
        if (url == null) {
            throw new ConnectionNotFoundException();
        }
        if (url.length() == 0) {
            return false;
        }
        int rotation = ScreenRotation.parse(url);
        if (rotation >= 0) {
            ScreenRotation.request(rotation);
            return true;
        }
        if (!RequestText.isPlainUrl(url)) {
            throw new ConnectionNotFoundException("malformed URL");
        }
        if (PlatformRequests.isWebUrl(url) && PlatformRequests.browserAvailable()) {
            // The browser runs with the user's rights: only after the user's yes, and then
            // the platform starts it with nothing more to decide.
            if (!PermissionPrompts.confirmBrowser(url)) {
                return false;
            }
            if (PlatformRequests.notify(PlatformRequestCodes.OPEN_URL, 0, url)
                    != PlatformRequestCodes.HANDLED) {
                throw new ConnectionNotFoundException("the browser could not be started");
            }
            return false;
        }
        // A web URL reaches the platform only on the asked path above: an opener that
        // appears after the check must not take it without the user's yes.
        int answer = PlatformRequests.isWebUrl(url)
                ? 0 : PlatformRequests.notify(PlatformRequestCodes.OPEN_URL, 0, url);
        if (answer == PlatformRequestCodes.HANDLED) {
            return false;
        }
        if (answer == 10) {
            return true;
        }
        String[] parts;
        try {
            parts = Connections.splitUrl(url);
        } catch (IllegalArgumentException e) {
            throw new ConnectionNotFoundException(url);
        }
        Connections.checkSupported(parts[0], parts[1]);
        String lower = url.toLowerCase();
        if (!(lower.endsWith(".jad") || lower.endsWith(".jar"))) {
            throw new ConnectionNotFoundException();
        }
        synchronized (Scheduler.lock) {
            if (Session.taskManager == null || Session.state != Session.RUNNING) {
                throw new ConnectionNotFoundException();
            }
        }
        // Nothing is fetched before the user's yes: the install runs with the manager's
        // rights, not the suite's.
        if (!PermissionPrompts.confirmInstall(url)) {
            return false;
        }
        Object wait = new Object();
        synchronized (Scheduler.lock) {
            if (Session.taskManager == null || Session.state != Session.RUNNING) {
                throw new ConnectionNotFoundException();
            }
            exitAnswer = false;
        }
        boolean jad = lower.endsWith(".jad");
        queueInstall(jad ? url : null, jad ? null : url, wait, 1, null, null);
        // The task manager may have answered at once, on this thread.
        synchronized (wait) {
            while (answeredWait != wait) {
                try {
                    wait.wait();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    break;
                }
            }
        }
        synchronized (Scheduler.lock) {
            return exitAnswer;
        }
    }

    /** An install request: the task manager takes it and comes to the front. */
    static void queueInstall(String jad, String jar, Object wait, int flag, String text1,
            String text2) {
        synchronized (Scheduler.lock) {
            pendingInstallUrl = jad != null ? jad : jar;
            Scheduler.record("install request " + pendingInstallUrl);
            if (Session.taskManager == null) {
                return;
            }
            Session.taskManager.installRequest(pendingInstallUrl, wait, flag, text1, text2);
            Foreground.showTaskManager();
        }
    }
}
