package com.vorx.ams.session;

import com.vorx.ams.registry.SuiteInfo;
import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletMap;
import com.vorx.midp.MIDletProxy;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Display;

/**
 * The MIDlet scheduler: one session per class side runs one suite, arbitrating between the
 * suite's MIDlets, the task manager and the platform. These are the operations the rest of
 * the system calls; each concern lives in a helper of this package:
 * <ul>
 * <li>{@link Session}: a session's start and end (event pump, media, the task manager at
 * entry 0, the suite's MIDlet at entry 1, the loop while an application runs);
 * <li>{@link SchedulingPass}: one pass of the loop;
 * <li>{@link RunLevels}: the run level requested by the platform or the task manager, the
 * kernel's hand-shake, the background and the stop;
 * <li>{@link RunningTable}: the running MIDlets, registration and ending one;
 * <li>{@link Foreground}: which MIDlet's display is shown, the task manager brought to the
 * front;
 * <li>{@link SystemEvents}: the end key, the task-manager keys and rotation;
 * <li>{@link UrlRequests}: a MIDlet's platform requests and install requests;
 * <li>{@link Dialogues}: the error dialogue and the task manager's alerts;
 * <li>{@link RunningSuite}: questions about the running suite;
 * <li>{@link PermissionPrompts}: permission checks and the question to the user.
 * </ul>
 *
 * The screens are those of the peer factory the class side installed (the form window's for
 * the runtime). All state is guarded by the scheduler lock; the loop waits on it and every
 * change notifies it. Outside a session (test programs that make MIDlets themselves) the table
 * holds just what registered. What reaches the manager's screens is also written to a trace
 * that tests read.
 */
public final class Scheduler implements MIDletLifecycleState {
    /** The scheduler lock: every life-cycle state change happens under it. */
    public static final Object lock = new Object();

    static final String TASK_MANAGER = "com.vorx.ams.session.TaskManager";
    static final String DIALOGUE = "com.vorx.ams.session.Dialogue";

    private static final Object traceLock = new Object();
    private static StringBuffer trace = new StringBuffer();
    /** The most characters the trace keeps. */
    static final int TRACE_LIMIT = 16384;

    private Scheduler() {
    }

    // Sessions.

    /**
     * Runs a session of the suite and returns when it is over: its MIDlet is made, started
     * and shown, and the loop runs while any MIDlet besides the task manager is registered.
     * A MIDlet class that cannot be made shows the error dialogue, ends the session once the
     * dialogue is dismissed and is thrown to the caller.
     */
    public static void schedule(SuiteInfo suite) throws Exception {
        Session.run(suite);
    }

    /** The application manager's own start-up context. */
    public static MIDletMap managerContext() {
        return Session.managerContext;
    }

    public static void setManagerContext(MIDletMap context) {
        Session.managerContext = context;
    }

    /** Whether the session runs the manager's built-in record. */
    public static boolean isManagerSession() {
        return RunningSuite.isManagerSession();
    }

    /** The suite of the session, or null. */
    public static SuiteInfo currentSuite() {
        return RunningSuite.current;
    }

    // The running MIDlets.

    /** Registers a new MIDlet; SecurityException when a session may not spawn it. */
    public static void addMidlet(MIDletProxy proxy) {
        RunningTable.add(proxy);
    }

    /** Forgets a destroyed MIDlet. */
    public static void removeMidlet(MIDletProxy proxy) {
        RunningTable.remove(proxy);
    }

    /** The registered MIDlets, in table order. */
    public static MIDletProxy[] midlets() {
        synchronized (lock) {
            return RunningTable.snapshot();
        }
    }

    /** Ends one MIDlet: a destroy request, or destroyed when one was made already. */
    static void endMidlet(MIDletProxy proxy) {
        RunningTable.end(proxy);
    }

    // The foreground.

    /** Makes proxy the foreground MIDlet and hands the screen from the old one's display. */
    public static void setForeground(MIDletProxy proxy) {
        Foreground.set(proxy);
    }

    public static MIDletProxy getForeground() {
        return Foreground.current;
    }

    /**
     * The MIDlet left the active states: it is no longer the one to bring back to the front
     * nor the one the task manager returns to. The lock is held.
     */
    public static void forgetPendingForeground(MIDletProxy proxy) {
        Foreground.forgetPending(proxy);
    }

    /** Display's MIDlet wants the foreground (true) or the background. */
    public static void requestForeground(Display display, boolean wanted) {
        Foreground.request(display, wanted);
    }

    /** The application MIDlet shown in front, or null. */
    static MIDletProxy foregroundApplication() {
        MIDletProxy front = Foreground.current;
        return front == null || front == Session.taskManagerProxy ? null : front;
    }

    /** Brings the task manager to the front: it shows its most urgent screen. */
    static void showTaskManager() {
        Foreground.showTaskManager();
    }

    // Run levels.

    /** The run level to reach, from the event queue (fromPlatform 1) or the task manager. */
    public static void setRunLevelRequest(int level, int fromPlatform) {
        RunLevels.request(level, fromPlatform);
    }

    /** Pauses every application MIDlet for the background; once until left. */
    static void enterBackground() {
        RunLevels.enterBackground();
    }

    /** Resumes what the background paused. */
    static void leaveBackground() {
        RunLevels.leaveBackground();
    }

    /** Cancels a pending permission question and asks every application MIDlet to end. */
    static void stopAll() {
        RunLevels.stopAll();
    }

    /**
     * A push event of the entry came: the suite's push permission starts its MIDlet, refuses
     * it or asks the user.
     */
    static void launchPushedSuite(int entry) {
        PushDispatcher.launchIfPermitted(entry);
    }

    // System events.

    /**
     * The end key was released. Before a session it ends the program; in a session the
     * first press on a suite's MIDlet lets the task manager ask, the second ends it.
     */
    public static void handleEndKey() {
        SystemEvents.endKey();
    }

    public static void taskManagerShow() {
        SystemEvents.taskManagerShow();
    }

    public static void taskManagerNext() {
        SystemEvents.taskManagerNext();
    }

    public static void taskManagerPrevious() {
        SystemEvents.taskManagerPrevious();
    }

    /**
     * A rotation event (quarter turns 0..3); false when it could not be applied: a value out
     * of range changes nothing; without a foreground MIDlet the rotation stays stored only.
     */
    public static boolean setRotation(int quarterTurns) {
        return SystemEvents.rotate(quarterTurns);
    }

    // Requests, alerts and errors.

    /**
     * A platform request of a MIDlet; true when the MIDlet must exit first.
     * ConnectionNotFoundException when nothing handles it.
     */
    public static boolean platformRequest(String url) throws ConnectionNotFoundException {
        return UrlRequests.platformRequest(url);
    }

    /** An install request from outside: the task manager hands it to the command state. */
    public static void queueInstall(String jad, String jar) {
        UrlRequests.queueInstall(jad, jar, null, 1, null, null);
    }

    public static void queueInstall(String jad, String jar, Object wait, int flag,
            String text1, String text2) {
        UrlRequests.queueInstall(jad, jar, wait, flag, text1, text2);
    }

    /** Shows an alert through the task manager, titled by its type. */
    public static void showAlert(String text, AlertType type) {
        Dialogues.alert(text, type);
    }

    /** A life-cycle call failed: the console and the dialogue give the reason. */
    public static void reportLifecycleError(MIDletProxy proxy, Throwable error) {
        Dialogues.lifecycleError(proxy, error);
    }

    // Questions about the running suite.

    /** The running suite's storage path: the base directory and its storage name. */
    public static String currentSuiteStorageId() {
        return RunningSuite.storageId();
    }

    /** The storage name of the running suite, or null between sessions. */
    public static String runningStorageName() {
        return RunningSuite.storageName;
    }

    /** The storage path of the suite with that vendor and name, or null when there is none. */
    public static String suiteDirectory(String vendor, String name) {
        return RunningSuite.directory(vendor, name);
    }

    /** Names the MIDlet that handles the end key itself while it runs (the manager). */
    public static void setEndKeyHandler(EndKeyHandler handler) {
        SystemEvents.endKeyHandler = handler;
    }

    /** The handler has ended: the end key is no longer its own unless another took it. */
    public static void clearEndKeyHandler(EndKeyHandler handler) {
        if (SystemEvents.endKeyHandler == handler) {
            SystemEvents.endKeyHandler = null;
        }
    }

    /**
     * Outside a session: makes a suite with that vendor, name and storage name known, and
     * with running true the running suite; answers its storage path.
     */
    public static String setSuite(String vendor, String name, String storageName,
            boolean running) {
        return RunningSuite.set(vendor, name, storageName, running);
    }

    /**
     * The storage name of the running suite when its vendor and name are these, else that
     * of the suite database's entry with them, or null.
     */
    public static String suiteStorageId(String vendor, String name) {
        return RunningSuite.storageNameOf(vendor, name);
    }

    /** The running suite's attribute, or null. */
    public static String currentSuiteAttribute(String key) {
        return RunningSuite.attribute(key);
    }

    /** The running suite record's signed answer; false without a suite. */
    public static boolean currentSuiteSignedFlag() {
        return RunningSuite.signedFlag();
    }

    /** Whether the running suite is signed, its protection domain made first. */
    public static boolean currentSuiteSigned() {
        return RunningSuite.signed();
    }

    // Permissions.

    /**
     * Returns when the running suite may use the permission; SecurityException when its
     * level denies it or the user refuses. The resource is what the question names: the URL,
     * file, number or list the suite asks for.
     */
    public static void checkPermission(String permission, String resource) {
        PermissionPrompts.check(permission, resource == null ? "" : resource);
    }

    /** 1 allowed, 0 denied, -1 the user would be asked. */
    public static int permissionStatus(String permission) {
        return PermissionPrompts.status(permission);
    }

    // The trace that tests read.

    /**
     * Adds a line to the trace. Nothing may grow for ever in a running program (a suite that
     * asks a question a second for days): past TRACE_LIMIT characters the older half of the
     * trace goes, so that tests, which take it often, still find their lines.
     */
    public static void record(String entry) {
        synchronized (traceLock) {
            if (trace.length() + entry.length() >= TRACE_LIMIT) {
                String kept = trace.toString().substring(trace.length() / 2);
                trace = new StringBuffer(kept);
                if (entry.length() >= TRACE_LIMIT / 2) {
                    entry = entry.substring(0, TRACE_LIMIT / 2);
                }
            }
            trace.append(entry).append('\n');
        }
    }

    /** Answers what was recorded since the last call and starts a new trace. */
    public static String takeTrace() {
        synchronized (traceLock) {
            String text = trace.toString();
            trace = new StringBuffer();
            return text;
        }
    }
}
