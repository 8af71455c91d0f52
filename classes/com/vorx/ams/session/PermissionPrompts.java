package com.vorx.ams.session;

import com.vorx.ams.CommandOutput;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.security.SecurityPolicy;
import com.vorx.security.SuitePermissions;
import com.vorx.vm.RunStates;
import java.io.IOException;

/**
 * The running suite's permission checks and the question to the user that a level of "ask"
 * needs, the questions whether a suite the running one names may be installed or a URL
 * opened in the browser, and whether a push event may start its suite: every question the
 * platform asks for a suite goes through put. The running suite's checks allow everything
 * without a session, in the manager's and on the manager's own threads (ManagerThread). A class run by name is named by its class, as its record is.
 */
final class PermissionPrompts {
    /** The permission question waiting for the user. */
    static AmsInfoForm pending;
    /** The level of a question answered once, yes or no, refusing when nobody chooses. */
    private static final int ONCE = SecurityPolicy.ALLOW_ONESHOT
            | SecurityPolicy.ALLOW_ONESHOT_REFUSAL | SecurityPolicy.ONESHOT_REFUSAL;

    private PermissionPrompts() {
    }

    /**
     * Returns when the running suite may use the permission; SecurityException when its
     * level denies it or the user refuses.
     */
    static void check(String permission, String resource) {
        SuiteInfo suite = RunningSuite.current;
        if (suite == null || RunningSuite.isManagerSession() || ManagerThread.running()) {
            return;
        }
        int level = suite.getPermissions().getLevel(permission);
        if (SecurityPolicy.checkLevel(level) == 0) {
            ask(suite, level, permission, resource);
        }
    }

    /**
     * Asks the user through the task manager, one question at a time, and waits for the
     * answer outside the scheduler lock; the answer is stored in the suite's settings. A
     * request that waited for the question before it is decided by that answer when it
     * covers it (a session or lasting grant or refusal): it is not asked again.
     */
    private static synchronized void ask(SuiteInfo suite, int level, String permission,
            String resource) {
        level = suite.getPermissions().getLevel(permission);
        if (SecurityPolicy.checkLevel(level) != 0) {
            return;
        }
        SuitePermissions permissions = suite.getPermissions();
        String text = permissions.buildPromptText(permission, suite.entry.name, resource,
                signer(suite));
        int group = SecurityPolicy.groupOfPermission(SecurityPolicy.permissionIndex(permission));
        AmsInfoForm question = new AmsInfoForm(level, text, permissions, group);
        synchronized (Scheduler.lock) {
            if (Session.state == Session.ENDING) {
                throw new SecurityException();
            }
            if (RunLevels.current == RunStates.STOPPED
                    && RunLevels.requested == RunStates.STOPPED) {
                throw new SecurityException("Operation not permitted when vm not ready");
            }
        }
        int answer = put(question, "permission question " + permission);
        try {
            suite.setPermission(question.group, answer);
        } catch (IOException e) {
            throw new SecurityException("the answer could not be stored");
        }
        SecurityPolicy.checkLevel(answer);
    }

    /** The signer the question names: none for a class run by name. */
    private static String signer(SuiteInfo suite) {
        return suite.isBuiltIn() ? "" : suite.getSignerText();
    }

    /**
     * Whether the user lets the running suite have the suite at the URL installed: asked as
     * a permission question is (one at a time, unattended by "Ams.permission-answer"), with
     * one yes and one no, and the answer kept nowhere. The manager and its threads are not
     * asked; a session that ends refuses.
     */
    static synchronized boolean confirmInstall(String url) {
        SuiteInfo suite = RunningSuite.current;
        if (suite == null || RunningSuite.isManagerSession() || ManagerThread.running()) {
            return true;
        }
        synchronized (Scheduler.lock) {
            if (Session.state == Session.ENDING || Session.taskManager == null) {
                return false;
            }
        }
        return yes(suite.getPermissions().buildInstallPromptText(suite.entry.name, url,
                signer(suite)), "install question " + url);
    }

    /**
     * Whether the user lets the running suite have the web URL opened in the browser: asked
     * as confirmInstall asks, the answer kept nowhere. The manager and its threads are not
     * asked; a session that ends refuses.
     */
    static synchronized boolean confirmBrowser(String url) {
        SuiteInfo suite = RunningSuite.current;
        if (suite == null || RunningSuite.isManagerSession() || ManagerThread.running()) {
            return true;
        }
        synchronized (Scheduler.lock) {
            if (Session.state == Session.ENDING) {
                return false;
            }
        }
        return yes(suite.getPermissions().buildBrowserPromptText(suite.entry.name, url,
                signer(suite)), "browser question " + url);
    }

    /**
     * Whether the user lets a push event start the suite the question names (asked on the
     * push dispatcher's thread, which acts on the answer): the level code the user chose,
     * stored in that suite's settings; a question ended without a choice is a refusal and
     * stores nothing.
     */
    static synchronized int confirmPush(AmsInfoForm question, String record) {
        int answer = put(question, record);
        if (question.answered() && answer == question.takeAnswer()) {
            try {
                question.settings.setGroupSetting(question.group, answer,
                        question.suiteEntry);
            } catch (IOException e) {
                CommandOutput.console("The answer could not be stored: "
                        + CommandOutput.oneLine(String.valueOf(e.getMessage())));
            }
        }
        return answer;
    }

    /** A question with one yes and one no: true only for the user's yes. */
    private static boolean yes(String text, String record) {
        return put(new AmsInfoForm(ONCE, text, null, SecurityPolicy.NET_ACCESS), record)
                == SecurityPolicy.ONESHOT;
    }

    /**
     * The one way the platform asks the user anything for a suite (a permission, an install,
     * the browser, a push start): the question goes to the task manager, which shows it or, unattended,
     * answers it by "Ams.permission-answer" (so does a class side without a task manager),
     * one at a time (the callers hold this class's lock); the asking thread waits for the
     * answer outside the scheduler lock. Answers the level code the user chose; a question
     * that ends without a choice (the session ends, the program stops) answers a refusal, so
     * nothing it guards runs, and one that cannot be put (its screen, or the thread that
     * answers it unattended, fails) a refusal this once, leaving the task manager free for
     * the next.
     */
    private static int put(AmsInfoForm question, String record) {
        synchronized (Scheduler.lock) {
            if (Session.state == Session.ENDING) {
                return SecurityPolicy.SESSION_REFUSAL;
            }
            pending = question;
            Scheduler.record(record);
            try {
                if (Session.taskManager != null) {
                    Session.taskManager.askQuestion(question);
                    if (Session.taskManager.showing()) {
                        Foreground.showTaskManager();
                    }
                } else {
                    question.answerFromSetting();
                    question.takeAnswer();
                }
            } catch (Throwable t) {
                // Not shown (or its answer not delivered): nobody said yes, and the question
                // must not stand in the way of the next one.
                question.refuseOnce();
                pending = null;
                if (Session.taskManager != null) {
                    Session.taskManager.dropQuestion(question);
                }
                CommandOutput.console("The question could not be put: "
                        + CommandOutput.oneLine(String.valueOf(t)));
                return SecurityPolicy.ONESHOT_REFUSAL;
            }
        }
        int answer = question.waitAnswer();
        synchronized (Scheduler.lock) {
            if (pending == question) {
                pending = null;
            }
            if (Session.state == Session.ENDING) {
                return SecurityPolicy.SESSION_REFUSAL;
            }
        }
        return answer;
    }

    /** 1 allowed, 0 denied, -1 the user would be asked. */
    static int status(String permission) {
        SuiteInfo suite = RunningSuite.current;
        if (suite == null || RunningSuite.isManagerSession() || ManagerThread.running()) {
            return 1;
        }
        try {
            return SecurityPolicy.checkLevel(suite.getPermissions().getLevel(permission)) == 1
                    ? 1 : -1;
        } catch (SecurityException e) {
            return 0;
        }
    }
}
