package com.vorx.ams.session;

import com.vorx.ams.AmsCanvas;
import com.vorx.ams.AmsUtil;
import com.vorx.ams.CommandOutput;
import com.vorx.ams.CommandState;
import com.vorx.ams.Localizer;
import com.vorx.ams.Main;
import com.vorx.ams.StatusForm;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletProxy;
import com.vorx.security.SecurityPolicy;
import com.vorx.util.ObjectList;
import com.vorx.util.ProgressListener;
import com.vorx.vm.RunStates;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.List;
import javax.microedition.midlet.MIDlet;

/**
 * The task manager: the system MIDlet at entry 0 of every session, through which the
 * scheduler talks to the user outside the suite's own screens: the running-MIDlet list, the
 * start and end screens of a session, the progress of a suite compiled at its launch, the
 * end question, the closing form, alerts and the background question. It keeps a state
 * number; a request is taken at once only when the state is below the request's own number,
 * otherwise it waits and showNext picks up the most urgent pending one.
 *
 * When nobody sees the screen (no window), and for scripts that set them, the questions are
 * answered unattended and said on the console: "Ams.end-key-answer" ("end" ends the MIDlet,
 * anything else keeps it running), "Ams.permission-answer" ("yes" grants once, anything
 * else refuses once); a background question is then cancelled and an alert dismissed. An
 * unattended answer arrives as the user's would, on a thread of its own, through
 * commandAction. When no thread can be started for it (a suite filled the thread table or
 * the heap) the question is closed at once by its no: the end question keeps the MIDlet
 * running, a permission question is refused this once, an alert is dismissed and the
 * background question cancelled, and what comes next is shown.
 */
public final class TaskManager extends MIDlet implements CommandListener, MIDletLifecycleState {
    /** State numbers: the higher, the more urgent what is shown. */
    static final int NONE = 0;
    static final int LIST = 1;
    static final int SPLASH = 2;
    static final int ALERT = 3;
    static final int COMPILE = 4;
    static final int PERMISSION = 5;
    static final int PUSH = 11;
    static final int CLOSING = 13;
    static final int INSTALL = 14;
    static final int END_QUESTION = 15;
    static final int BACKGROUND_QUESTION = 17;
    static final int IN_BACKGROUND = 18;

    private static final String TEST_RUNNER_SEQUENCE = "486";

    private final Command endCommand = Localizer.makeCommand(243, 26, Command.STOP, 1);
    private final Command pauseCommand = Localizer.makeCommand(244, 27, Command.ITEM, 1);
    private final Command okCommand = Localizer.makeCommand(227, 9, Command.OK, 1);
    private final Command cancelCommand = Localizer.makeCommand(222, 4, Command.CANCEL, 1);
    private final Command endNowCommand = Localizer.makeCommand(221, 3, Command.OK, 1);
    private final Command keepRunningCommand = Localizer.makeCommand(510, 509, Command.CANCEL, 1);
    private final Command dispatchCommand = Localizer.makeCommand(236, 19, Command.SCREEN, 1);

    private int state;
    private Object installWait;
    /** The MIDlet that End now ended: the closing form stands for it while it is registered. */
    private MIDletProxy closing;
    private MIDletProxy endQuestion;
    /** The MIDlets of the running list's rows, as they were when it was made. */
    private MIDletProxy[] rows = new MIDletProxy[0];
    /** The question on screen. */
    private AmsInfoForm shownQuestion;
    private Alert currentAlert;
    private final ObjectList alerts = new ObjectList(10, 0);

    /**
     * The task manager's own display, taken while it is made: later its calls come on other
     * MIDlets' threads, whose current display is theirs.
     */
    private final Display display;
    /** The start screen of the session, once shown. */
    private AmsCanvas startScreen;

    public TaskManager() {
        display = Display.getDisplay(this);
    }

    private void setState(int s) {
        state = s;
    }

    int state() {
        return state;
    }

    protected void startApp() {
        synchronized (Scheduler.lock) {
            if (state == NONE) {
                showNext(true);
            }
        }
    }

    protected void pauseApp() {
        state = NONE;
    }

    protected void destroyApp(boolean unconditional) {
    }

    /**
     * The start (atEnd false) or end screen of a session: a picture of the kind on a canvas
     * that closes by itself. True when it is shown; at the end the canvas notifies the
     * scheduler lock when it closes. A session without command state (a MIDlet run by class
     * name for a program) shows none: the rules that say which session shows one are
     * the command state's.
     */
    boolean showSplash(int kind, boolean atEnd) {
        CommandState cs = Main.state;
        if (state >= SPLASH || cs == null) {
            return false;
        }
        if (kind == 1 && cs.select) {
            return false;
        }
        if (kind == 4 || kind == 8) {
            // Shown on every second call: the command state outlives the class side.
            cs.taskToggle = !cs.taskToggle;
            if (!cs.taskToggle) {
                return false;
            }
        }
        if (cs.testUrl != null) {
            return false;
        }
        cs.select = true;
        AmsCanvas canvas = new AmsCanvas(AmsUtil.stateImage(kind), AmsUtil.stateDelay(kind),
                display, null, AmsUtil.stateClosable(kind), 0xFFFFFF,
                atEnd ? null : this, atEnd ? Scheduler.lock : null);
        canvas.keySequence = TEST_RUNNER_SEQUENCE;
        canvas.keyAction = new Runnable() {
            public void run() {
                enableTestRunner();
            }
        };
        show(canvas);
        setState(SPLASH);
        Scheduler.showTaskManager();
        if (!atEnd) {
            startScreen = canvas;
        }
        return true;
    }

    /**
     * Waits at most ms milliseconds for the session's start screen to be painted once (or
     * closed); returns at once when none was shown.
     */
    void awaitStartScreen(long ms) {
        AmsCanvas screen = startScreen;
        if (screen == null) {
            return;
        }
        try {
            screen.awaitFirstPaint(ms);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /**
     * The progress of the suite's compile at its launch: the install's status form with
     * AMS text 266 and the gauge, made and shown over the start screen at the compile's
     * first report (a launch that compiles nothing shows nothing).
     */
    ProgressListener compileProgress() {
        return new ProgressListener() {
            private StatusForm status;

            public boolean progress(int percent) {
                if (status == null) {
                    status = new StatusForm();
                    status.setStep(Localizer.amsTextNoArgs(266));
                    synchronized (Scheduler.lock) {
                        if (state < COMPILE) {
                            show(status.form);
                            setState(COMPILE);
                            Scheduler.showTaskManager();
                            Scheduler.record("compile progress");
                        }
                    }
                }
                return status.progress(percent);
            }
        };
    }

    /** The compile at the launch is over: its progress, when shown, gives way. */
    void endCompileProgress() {
        synchronized (Scheduler.lock) {
            if (state == COMPILE) {
                showNext(false);
            }
        }
    }

    /**
     * The key sequence of the start and end screens turns the manager's test runner on for
     * good, written once into the suite database. The runner can force protection domains,
     * so the sequence works only where test settings are on, as "-domain" does.
     */
    private static void enableTestRunner() {
        if (SelectorStream.enabletckrunner
                || !"on".equals(System.getProperty("Ams.test-settings"))) {
            return;
        }
        synchronized (SelectorStream.lock) {
            SelectorStream.enabletckrunner = true;
            try {
                SelectorStream.write(SelectorStream.rootFolder());
            } catch (java.io.IOException e) {
                SelectorStream.enabletckrunner = false;
                CommandOutput.console("The suite database could not be written: "
                        + CommandOutput.oneLine(String.valueOf(e.getMessage())));
            }
        }
    }

    /** The running-MIDlet list: "[state] class" for every application MIDlet. */
    void showTaskList() {
        synchronized (Scheduler.lock) {
            if (state != NONE && state != LIST) {
                return;
            }
            List list = new List(Localizer.amsTextNoArgs(130), List.IMPLICIT);
            list.addCommand(pauseCommand);
            list.addCommand(endCommand);
            list.setCommandListener(this);
            MIDletProxy[] all = Scheduler.midlets();
            rows = new MIDletProxy[all.length > 0 ? all.length - 1 : 0];
            for (int i = 1; i < all.length; i++) {
                rows[i - 1] = all[i];
                list.append("[" + all[i].getState() + "] " + all[i].getClassName(), null);
            }
            show(list);
            setState(LIST);
        }
    }

    boolean isListShown() {
        return state == LIST;
    }

    /** The end key was pressed on proxy's MIDlet: asks whether to end it. */
    void askEndMidlet(MIDletProxy proxy) {
        endQuestion = proxy;
        if (SystemEvents.endKeyTarget == proxy) {
            SystemEvents.endKeyTarget = null;
        }
        int s = proxy.getState();
        if (s == DESTROYING || s == DESTROYED) {
            endQuestion = null;
            showNext(false);
            return;
        }
        if (state < 16) {
            setState(END_QUESTION);
            if (unattended("Ams.end-key-answer")) {
                boolean end = "end".equals(System.getProperty("Ams.end-key-answer"));
                CommandOutput.console("End key question: " + Localizer.amsTextNoArgs(431) + ": "
                        + CommandOutput.oneLine(Localizer.amsTextOneArg(432,
                        proxy.getDisplayName())) + " Answer: " + (end ? "end" : "keep running"));
                if (!answer(end ? endNowCommand : keepRunningCommand)) {
                    commandAction(keepRunningCommand, null);
                }
                return;
            }
            show(form(431, Localizer.amsTextOneArg(432, proxy.getDisplayName()),
                    endNowCommand, keepRunningCommand));
        }
    }

    void showAlert(Alert alert) {
        if (state >= ALERT) {
            alerts.addElement(alert);
            return;
        }
        alerts.removeElement(alert);
        currentAlert = alert;
        setState(ALERT);
        if (unattended(null)) {
            CommandOutput.console("Alert: " + CommandOutput.oneLine(String.valueOf(alert.getTitle()))
                    + ": " + CommandOutput.oneLine(String.valueOf(alert.getString())));
            if (!answer(okCommand)) {
                commandAction(okCommand, null);
            }
            return;
        }
        alert.addCommand(okCommand);
        alert.setCommandListener(this);
        show(alert);
    }

    /**
     * A question PermissionPrompts puts for a suite (a permission, an install, the browser, a
     * push start), shown on the task manager's display; a push question ranks above a
     * permission one. One that cannot be taken now stays PermissionPrompts' pending question
     * and is offered again by showNext. The answer goes to the thread that asked, which acts
     * on it. One that cannot be put, now or when offered again (its screen, or the thread of
     * its unattended answer, fails), is dropped.
     */
    void askQuestion(AmsInfoForm question) {
        int kind = question.pushEntry != null ? PUSH : PERMISSION;
        if (state >= kind) {
            return;
        }
        shownQuestion = question;
        setState(kind);
        try {
            if (unattended("Ams.permission-answer")) {
                question.answerFromSetting();
                if (!answer(okCommand)) {
                    dropQuestion(question);
                }
            } else {
                question.show(display, okCommand, this);
            }
        } catch (Throwable t) {
            CommandOutput.console("The question could not be put: "
                    + CommandOutput.oneLine(String.valueOf(t)));
            dropQuestion(question);
        }
    }

    /**
     * A question that could not be put: refused this once (nothing of it is stored, and the
     * next use asks again), and what comes next is shown instead.
     */
    void dropQuestion(AmsInfoForm question) {
        question.refuseOnce();
        if (PermissionPrompts.pending == question) {
            PermissionPrompts.pending = null;
        }
        if (shownQuestion == question) {
            shownQuestion = null;
            showNext(false);
        }
    }

    void installRequest(String url, Object wait, int flags, String text1, String text2) {
        installWait = wait;
        if (state < INSTALL) {
            setState(INSTALL);
            commandAction(dispatchCommand, null);
        }
    }

    /** The task-manager key: asks whether to send the program to the background. */
    void showKey() {
        if (state < BACKGROUND_QUESTION) {
            setState(BACKGROUND_QUESTION);
            if (unattended(null)) {
                System.out.println("Background question: " + Localizer.amsTextNoArgs(138)
                        + " Answer: cancel");
                if (!answer(cancelCommand)) {
                    commandAction(cancelCommand, null);
                }
                return;
            }
            show(form(138, Localizer.amsTextNoArgs(139), okCommand, cancelCommand));
        }
    }

    void nextKey() {
        if (state < BACKGROUND_QUESTION) {
            RunLevels.requested = RunStates.PAUSED;
            Scheduler.lock.notifyAll();
            setState(IN_BACKGROUND);
        }
    }

    void previousKey() {
        showNext(false);
        RunLevels.requested = RunStates.RUNNING;
        Scheduler.lock.notifyAll();
    }

    /** Shows the most urgent pending thing, or steps aside. */
    void showNext(boolean showList) {
        setState(NONE);
        if (endQuestion != null) {
            askEndMidlet(endQuestion);
        } else if (UrlRequests.pendingInstallUrl != null) {
            installRequest(UrlRequests.pendingInstallUrl, installWait, 1, null, null);
        } else if (closing != null && isRegistered(closing)) {
            showClosing();
        } else if (shownQuestion != null) {
            askQuestion(shownQuestion);
        } else if (PermissionPrompts.pending != null) {
            askQuestion(PermissionPrompts.pending);
        } else if (currentAlert != null) {
            setState(ALERT);
            show(currentAlert);
        } else if (!alerts.isEmpty()) {
            showAlert((Alert) alerts.elementAt(0));
        } else if (showList) {
            showTaskList();
        } else {
            setState(NONE);
            notifyPaused();
        }
    }

    private void showClosing() {
        if (state < CLOSING) {
            show(form(309, Localizer.amsTextNoArgs(310), null, null));
            setState(CLOSING);
        }
    }

    private void showBackgroundInfo() {
        if (!unattended(null)) {
            show(form(50, Localizer.amsTextNoArgs(140), okCommand, null));
        }
        Scheduler.enterBackground();
        setState(IN_BACKGROUND);
    }

    private static boolean isRegistered(MIDletProxy proxy) {
        MIDletProxy[] all = Scheduler.midlets();
        for (int i = 0; i < all.length; i++) {
            if (all[i] == proxy) {
                return true;
            }
        }
        return false;
    }

    /**
     * Whether a question is answered without a screen: nobody sees the screen, or the
     * setting that answers it (when named) is given.
     */
    private static boolean unattended(String setting) {
        return !"on".equals(System.getProperty("com.vorx.window"))
                || (setting != null && System.getProperty(setting) != null);
    }

    /** A form of the task manager: title and text, up to two commands, this as listener. */
    private Form form(int title, String text, Command first, Command second) {
        Form form = new Form(Localizer.amsTextNoArgs(title));
        form.append(text);
        if (first != null) {
            form.addCommand(first);
        }
        if (second != null) {
            form.addCommand(second);
        }
        form.setCommandListener(this);
        return form;
    }

    private void show(Displayable screen) {
        display.setCurrent(screen);
    }

    /**
     * The user's answer, given unattended: delivered as a command on a thread of its own.
     * False, said on the console, when no thread could be started for it: the caller then
     * closes its question at once by the question's no.
     */
    private boolean answer(final Command command) {
        try {
            new Thread() {
                public void run() {
                    commandAction(command, null);
                }
            }.start();
            return true;
        } catch (Throwable t) {
            CommandOutput.console("The question could not be put: "
                    + CommandOutput.oneLine(String.valueOf(t)));
            Scheduler.record("question not put");
            return false;
        }
    }

    /** Whether the task manager has something to show (a question, an alert, a form). */
    boolean showing() {
        return state != NONE;
    }

    public void commandAction(Command c, Displayable d) {
        synchronized (Scheduler.lock) {
            if (c == AmsCanvas.DONE) {
                if (state == SPLASH) {
                    showNext(false);
                }
                return;
            }
            switch (state) {
                case LIST:
                    listCommand(c, d);
                    break;
                case ALERT:
                    if (c == okCommand) {
                        currentAlert = null;
                        showNext(false);
                    }
                    break;
                case PERMISSION:
                case PUSH:
                    AmsInfoForm question = shownQuestion;
                    if (question != null && d != null) {
                        question.commandAction(c, d);
                    }
                    if (question != null && question.answered()) {
                        // A push start granted shows the running list while the session ends.
                        boolean started = question.takeAnswer() >= SecurityPolicy.ONESHOT
                                && state == PUSH;
                        if (PermissionPrompts.pending == question) {
                            PermissionPrompts.pending = null;
                        }
                        shownQuestion = null;
                        showNext(started);
                    }
                    break;
                case INSTALL:
                    if (c == dispatchCommand) {
                        dispatchInstall();
                    }
                    break;
                case END_QUESTION:
                    MIDletProxy proxy = endQuestion;
                    if (c == endNowCommand && proxy != null) {
                        Scheduler.endMidlet(proxy);
                        closing = proxy;
                    }
                    if (proxy != null) {
                        proxy.getEndKeyCounter().count = 0;
                    }
                    endQuestion = null;
                    Scheduler.lock.notifyAll();
                    showNext(false);
                    break;
                case BACKGROUND_QUESTION:
                    if (c == okCommand) {
                        showBackgroundInfo();
                    } else if (c == cancelCommand) {
                        showNext(false);
                    }
                    break;
                case IN_BACKGROUND:
                    if (c == okCommand) {
                        Scheduler.leaveBackground();
                        showNext(false);
                    }
                    break;
                default:
                    break;
            }
        }
    }

    /** A command of the running list on the MIDlet of the selected row. */
    private void listCommand(Command c, Displayable d) {
        int row = d instanceof List ? ((List) d).getSelectedIndex() : -1;
        if (row < 0 || row >= rows.length) {
            return;
        }
        MIDletProxy proxy = rows[row];
        if (c == endCommand) {
            if (proxy.getState() == DESTROYING) {
                proxy.requestState(DESTROYED);
            } else {
                proxy.requestState(DESTROYING);
            }
        } else if (c == pauseCommand) {
            proxy.requestState(PAUSE_REQUESTED);
        } else if (c == List.SELECT_COMMAND) {
            proxy.requestState(START_REQUESTED);
            Foreground.returnTo = proxy;
            pauseApp();
            notifyPaused();
        }
    }

    /**
     * An install request: the command state takes the URL and the install command. A request
     * from outside ends every MIDlet so that the command runs; one of a MIDlet's
     * platformRequest tells that MIDlet to exit.
     */
    private void dispatchInstall() {
        CommandState cs = Main.state;
        if (cs != null) {
            cs.url = UrlRequests.pendingInstallUrl;
            cs.nextCommand = CommandState.GINSTALL;
            cs.suiteRequest = installWait != null;
        }
        UrlRequests.pendingInstallUrl = null;
        Object wait = installWait;
        installWait = null;
        if (wait == null) {
            Scheduler.stopAll();
            showNext(true);
        } else {
            UrlRequests.exitAnswer = true;
            showNext(false);
            synchronized (wait) {
                UrlRequests.answeredWait = wait;
                wait.notifyAll();
            }
        }
    }
}
