package com.vorx.ams.session;

import com.vorx.ams.Localizer;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.security.SecurityPolicy;
import com.vorx.security.SuitePermissions;
import com.vorx.vm.RunStates;
import java.io.IOException;

/**
 * The running suite's permission checks and the question to the user that a level of "ask"
 * needs. Everything is allowed without a session, in the manager's and on the manager's own
 * threads (ManagerThread).
 */
final class PermissionPrompts {
    /** The permission question waiting for the user. */
    static AmsInfoForm pending;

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
        AmsInfoForm question;
        synchronized (Scheduler.lock) {
            if (Session.state == Session.ENDING) {
                throw new SecurityException();
            }
            if (RunLevels.current == RunStates.STOPPED
                    && RunLevels.requested == RunStates.STOPPED) {
                throw new SecurityException("Operation not permitted when vm not ready");
            }
            SuitePermissions permissions = suite.getPermissions();
            String name = suite.isBuiltIn() ? Localizer.amsTextNoArgs(152) : suite.entry.name;
            String signer = suite.isBuiltIn() ? "" : suite.getSignerText();
            String text = permissions.buildPromptText(permission, name, resource, signer);
            int group = SecurityPolicy.groupOfPermission(
                    SecurityPolicy.permissionIndex(permission));
            question = new AmsInfoForm(level, text, permissions, group);
            pending = question;
            Scheduler.record("permission question " + permission);
            if (Session.taskManager != null) {
                Session.taskManager.askPermission(question);
                Foreground.showTaskManager();
            } else {
                question.answerFromSetting();
                question.takeAnswer();
            }
        }
        int answer = question.waitAnswer();
        synchronized (Scheduler.lock) {
            if (pending == question) {
                pending = null;
            }
        }
        try {
            suite.setPermission(question.group, answer);
        } catch (IOException e) {
            throw new SecurityException("the answer could not be stored");
        }
        SecurityPolicy.checkLevel(answer);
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
