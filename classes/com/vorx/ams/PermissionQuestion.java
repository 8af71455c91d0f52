package com.vorx.ams;

import com.vorx.security.SecurityPolicy;

/**
 * A permission question of the running suite: its text, the function group it is about, the
 * level that made it ask, and the answer (a level code), which the thread that asked waits
 * for. Until the manager's screens exist the answer comes from the setting
 * "Ams.permission-answer" ("yes" grants this once, anything else, the default, refuses this
 * once), and the question and answer are said on the console.
 */
final class PermissionQuestion {
    final int level;
    final String text;
    final int group;
    private int answer;
    private boolean answered;
    private boolean delivered;

    PermissionQuestion(int level, String text, int group) {
        this.level = level;
        this.text = text;
        this.group = group;
    }

    /** Answers the question as the setting says and says so on the console. */
    synchronized void answerFromSetting() {
        boolean yes = "yes".equals(System.getProperty("Ams.permission-answer"));
        System.out.println("Permission question: " + text + " Answer: " + (yes ? "yes" : "no"));
        answer = yes ? SecurityPolicy.ONESHOT : SecurityPolicy.ONESHOT_REFUSAL;
        answered = true;
    }

    synchronized boolean answered() {
        return answered;
    }

    /** Hands the answer to the thread that asked. */
    synchronized void takeAnswer() {
        delivered = true;
        notifyAll();
    }

    /** Refuses the question that nobody answered (the session stops). */
    synchronized void cancel() {
        if (!delivered) {
            answer = SecurityPolicy.SESSION_REFUSAL;
            answered = true;
            takeAnswer();
        }
    }

    /** Waits until the answer is handed over and answers it. */
    synchronized int waitAnswer() {
        while (!delivered) {
            try {
                wait();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return SecurityPolicy.ONESHOT_REFUSAL;
            }
        }
        return answer;
    }
}
