package com.vorx.ams.screens;

import com.vorx.ams.AmsUtil;
import com.vorx.ams.CommandOutput;
import com.vorx.ams.CommandState;
import com.vorx.ams.Localizer;
import com.vorx.ams.Main;
import com.vorx.ams.StatusForm;
import com.vorx.ams.install.InstallListener;
import com.vorx.ams.install.Installer;
import com.vorx.ams.install.SuiteDescriptor;
import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.DescriptorParser;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.security.SecurityPolicy;
import java.io.IOException;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;

/**
 * The manager's screen for one install or update: it runs the job on a worker thread of its
 * own and is the job's listener, so the progress, the installer's questions (confirmation,
 * trust, keeping the data), the questions and failures the job stops with, a log-in the
 * server asks for and the result are on screen. While the user decides, the worker waits
 * (one slot: release wakes it). After success the new suite is launched or offered, or the
 * manager's list comes back.
 */
final class AmsTaskScreen implements InstallListener, CommandListener, Runnable {
    /** The last job installs from a file outside the application folder. */
    private static boolean localFile;

    private final Manager manager;
    private final Display display;
    private final Installer installer;
    private final SuiteDescriptor job;
    private final String name;
    private final String cancelledText;
    private final String committingText;
    private final Gauge startGauge = new Gauge(null, false, 100, 0);
    private Form startForm;
    private StatusForm status;
    private Gauge gauge = startGauge;
    private Form credentials;
    private TextField userField;
    private TextField passwordField;
    private List choiceList;
    private SelectorEntry choiceSuite;
    private boolean waiting;
    private boolean keepDataAnswer;
    private boolean installedFlag;
    private boolean questionShown;
    private Command alertEndKey;
    private Command screenEndKey;
    /** The screen under the alert shown over one. */
    private Displayable belowAlert;

    private final Command questionCancel = Localizer.makeCommand(222, 4, Command.CANCEL, 1);
    private final Command statusCancel = Localizer.makeCommand(222, 4, Command.CANCEL, 1);
    private final Command questionOk = Localizer.makeCommand(227, 9, Command.OK, 1);
    private final Command logIn = Localizer.makeCommand(225, 7, Command.SCREEN, 1);
    private final Command resultOk = Localizer.makeCommand(231, 13, Command.OK, 1);
    private final Command resultCancel = Localizer.makeCommand(232, 14, Command.CANCEL, 1);
    private final Command installedOk = Localizer.makeCommand(231, 13, Command.OK, 1);
    private final Command installedCancel = Localizer.makeCommand(232, 14, Command.CANCEL, 1);
    private final Command launch = Localizer.makeCommand(234, 17, Command.SCREEN, 1);
    private final Command choiceCancel = Localizer.makeCommand(233, 15, Command.CANCEL, 1);
    private final Command confirmOk = Localizer.makeCommand(233, 15, Command.OK, 1);
    private final Command confirmCancel = Localizer.makeCommand(222, 4, Command.CANCEL, 1);
    private final Command untrustedCancel = Localizer.makeCommand(232, 14, Command.CANCEL, 1);
    private final Command untrustedOk = Localizer.makeCommand(231, 13, Command.OK, 1);
    private final Command trustedOk = Localizer.makeCommand(227, 9, Command.OK, 1);
    private final Command keepOk = Localizer.makeCommand(231, 13, Command.OK, 1);
    private final Command keepCancel = Localizer.makeCommand(232, 14, Command.CANCEL, 1);

    private AmsTaskScreen(Manager manager, Display display, String name, SuiteDescriptor job,
            boolean update) {
        this.manager = manager;
        this.display = display;
        this.installer = Installer.getInstance();
        this.name = name;
        this.job = job;
        cancelledText = Localizer.amsTextNoArgs(update ? 106 : 110);
        committingText = Localizer.amsTextNoArgs(update ? 107 : 111);
    }

    /**
     * Starts the job on a new task screen: its start form shows the title, where the suite
     * comes from and the gauge; the worker runs the job.
     */
    static AmsTaskScreen start(Manager manager, Display display, String name,
            SuiteDescriptor job, boolean update) {
        manager.setTaskActive(true);
        AmsTaskScreen screen = new AmsTaskScreen(manager, display, name, job, update);
        job.listener = screen;
        String title = Localizer.amsTextOneArg(update ? 108 : 112, name);
        String url = job.getUrl();
        localFile = url.startsWith("file:////") && !url.startsWith("file:////Windows/appdb/");
        String from = (job.flags & SuiteDescriptor.FROM_LOCAL_FILE) != 0
                ? url.substring(url.lastIndexOf('/') + 1) : url;
        screen.startForm = manager.progressForm(title, from, screen.startGauge);
        screen.startForm.setCommandListener(screen);
        screen.show(screen.startForm, manager.cancelCommand(), null, null);
        new Thread(screen).start();
        return screen;
    }

    // The worker.

    public void run() {
        show(startForm, manager.cancelCommand(), null, null);
        boolean installed = false;
        questionShown = false;
        try {
            installed = installer.install(job);
            if (installed) {
                installedSteps();
            } else if (job.cancelRequested) {
                if (managing()) {
                    showMessage(Localizer.amsTextNoArgs(417), cancelledText);
                } else if (!fromCommandLine()) {
                    manager.exit();
                }
            } else if (job.getQuestion() != null) {
                showQuestion(job.getQuestion());
            }
        } catch (Throwable t) {
            failed(t);
            return;
        }
        finish(installed, true);
    }

    private void installedSteps() {
        SelectorEntry suite = installedSuite();
        if (suite != null) {
            manager.rememberSelection(suite);
        }
        boolean installAndRun = command() == CommandState.TRANSIENT;
        if (!job.force) {
            if (installAndRun || AmsUtil.notify(5, 0) == 1) {
                launchOrChoose(suite, true);
            } else {
                showInstalled();
                waitReleased();
            }
        } else if (installAndRun) {
            launchOrChoose(suite, true);
        }
    }

    /** The end of the worker, once the job installed, stopped or failed. */
    private void finish(boolean installed, boolean unlessQuestion) {
        if (command() == CommandState.TRANSIENT) {
            return;
        }
        if (!managing() && fromCommandLine() && !(unlessQuestion && questionShown)) {
            showResult(null, installed);
            waitReleased();
        }
        if (installed) {
            backToManager();
        }
    }

    private void backToManager() {
        if (!managing() && !fromCommandLine()) {
            manager.exit();
            return;
        }
        manager.showFolder(job.targetFolder != null ? job.targetFolder
                : SelectorStream.rootFolder());
        if (job.getStorageName() != null) {
            manager.restoreSelection();
        }
        manager.showList();
    }

    /** A failure of the job: its message on screen, the job's files removed. */
    private void failed(Throwable t) {
        if (job.cancelRequested) {
            installer.cleanUp(job);
            if (!managing()) {
                manager.exit();
            } else {
                showMessage(Localizer.amsTextNoArgs(417), cancelledText);
                waitReleased();
            }
            finish(false, false);
            return;
        }
        String message;
        if (t instanceof InvalidJadException) {
            InvalidJadException e = (InvalidJadException) t;
            if (e.getReason() == InvalidJadException.UNAUTHORIZED) {
                askCredentials();
                return;
            }
            if (e.getReason() == InvalidJadException.COMPILE_FAILED
                    && AmsStorage.freeSpace() < 2 * job.jarSize) {
                e = new InvalidJadException(InvalidJadException.INSUFFICIENT_STORAGE,
                        Integer.toString((2 * job.jarSize + 1023) / 1024));
            }
            if (e.getReason() == InvalidJadException.INVALID_JAD_TYPE
                    && (job.flags & SuiteDescriptor.FROM_COMMAND_LINE) != 0
                    && e.getDetail1() != null && e.getDetail1().startsWith("text/html")) {
                // A web page where a descriptor was expected: opened for its links.
                installer.cleanUp(job);
                manager.findJadLinks(job.getUrl());
                return;
            }
            message = e.getLocalizedText(suiteName(), job.getUrl(), true);
        } else if (t instanceof IOException) {
            String text = t.getMessage() != null ? t.getMessage() : t.toString();
            message = Localizer.amsTextOneArg(642, text);
        } else {
            message = t.getMessage() != null ? t.getMessage()
                    : Localizer.amsTextOneArg(82, t.toString());
            CommandOutput.console(CommandOutput.oneLine(message));
            t.printStackTrace();
        }
        installer.cleanUp(job);
        if (managing() || !fromCommandLine()) {
            manager.showScreen(errorAlert(message));
        }
        if (command() == CommandState.TRANSIENT) {
            return;
        }
        if (!managing() && fromCommandLine()) {
            showResult(message == null ? null : errorAlert(message), false);
            waitReleased();
        }
    }

    // Screens.

    /** Remembers both End-key commands and shows the screen, or the alert over it. */
    private void show(Displayable screen, Command screenKey, Alert alert, Command alertKey) {
        screenEndKey = screenKey;
        alertEndKey = alertKey;
        belowAlert = alert != null ? screen : null;
        if (screen != null && alert != null) {
            display.setCurrent(alert, screen);
        } else if (alert != null) {
            display.setCurrent(alert);
        } else if (screen != null) {
            display.setCurrent(screen);
        }
    }

    /** The status form with a text and the gauge at 0; cancellable or not. */
    private void showProgress(String text, boolean cancellable) {
        if (status == null) {
            status = new StatusForm();
            status.form.setCommandListener(this);
            gauge = status.gauge;
        }
        status.setStep(text);
        if (cancellable) {
            status.form.addCommand(statusCancel);
            show(status.form, statusCancel, null, null);
        } else {
            status.form.removeCommand(statusCancel);
            show(status.form, null, null, null);
        }
    }

    private void showQuestion(InvalidJadException question) {
        Alert alert = new Alert(Localizer.amsTextNoArgs(48),
                question.getLocalizedText(suiteName(), job.getUrl(), false), null,
                AlertType.WARNING);
        alert.setTimeout(Alert.FOREVER);
        alert.addCommand(questionCancel);
        alert.addCommand(questionOk);
        alert.setCommandListener(this);
        questionShown = true;
        show(null, null, alert, questionCancel);
    }

    private void questionCancelled() {
        if (!managing() && fromCommandLine()) {
            showResult(null, false);
        } else {
            manager.showList();
        }
        release();
    }

    private void askCredentials() {
        if (credentials == null) {
            credentials = new Form(null);
            userField = new TextField(Localizer.amsTextNoArgs(119), "", 40, TextField.ANY);
            passwordField = new TextField(Localizer.amsTextNoArgs(120), "", 40,
                    TextField.PASSWORD);
            credentials.append(userField);
            credentials.append(passwordField);
            credentials.addCommand(questionCancel);
            credentials.addCommand(logIn);
            credentials.setCommandListener(this);
        }
        passwordField.setString("");
        show(credentials, questionCancel, null, null);
    }

    private void takeCredentials() {
        String user = userField.getString();
        String password = passwordField.getString();
        if (user == null || user.length() == 0 || password == null || password.length() == 0) {
            Alert alert = errorAlert(Localizer.amsTextNoArgs(
                    user == null || user.length() == 0 ? 121 : 122));
            show(credentials, questionCancel, alert, Alert.DISMISS_COMMAND);
            return;
        }
        job.userName = user;
        job.password = password;
        runAgain();
    }

    private void showInstalled() {
        Form form = new Form(job.getSuiteName());
        form.append(Localizer.amsTextNoArgs(105) + "\n\n");
        form.addCommand(installedOk);
        form.addCommand(installedCancel);
        form.setCommandListener(this);
        show(form, installedCancel, null, null);
    }

    /** A suite of one MIDlet is launched at once; otherwise the user picks one. */
    private void launchOrChoose(SelectorEntry suite, boolean wait) {
        if (suite == null) {
            return;
        }
        if (suite.childCount <= 1) {
            launchMidlet(suite, 1);
            release();
            return;
        }
        choiceSuite = suite;
        choiceList = new List(Localizer.amsTextNoArgs(123), List.IMPLICIT);
        for (int i = 1; i <= suite.childCount; i++) {
            choiceList.append(midletAt(suite, i).name, null);
        }
        choiceList.addCommand(launch);
        choiceList.addCommand(choiceCancel);
        choiceList.setCommandListener(this);
        show(choiceList, choiceCancel, null, null);
        if (wait) {
            waitReleased();
        }
    }

    private void launchMidlet(SelectorEntry suite, int n) {
        manager.setTaskActive(false);
        manager.launch(midletAt(suite, n), 13);
    }

    /** The suite's n-th MIDlet, from 1. */
    private static SelectorEntry midletAt(SelectorEntry suite, int n) {
        SelectorEntry midlet = suite.firstChild;
        for (int i = 1; i < n && midlet != null; i++) {
            midlet = midlet.next;
        }
        return midlet;
    }

    /** The result of a command-line install: OK ends the runtime, Cancel opens the list. */
    private void showResult(Alert alert, boolean installed) {
        Form form = new Form(Localizer.amsTextNoArgs(268));
        form.append(Localizer.amsTextNoArgs(localFile ? 724 : 104));
        localFile = false;
        form.addCommand(resultOk);
        form.addCommand(resultCancel);
        form.setCommandListener(this);
        installedFlag = installed;
        show(form, resultCancel, alert, alert == null ? null : Alert.DISMISS_COMMAND);
    }

    private void showMessage(String title, String text) {
        Alert alert = new Alert(title, text, null, AlertType.WARNING);
        alert.setTimeout(Alert.FOREVER);
        alert.setCommandListener(this);
        show(null, null, alert, Alert.DISMISS_COMMAND);
    }

    private void showInfoForm(String title, String text) {
        Form form = new Form(title);
        form.append("\n" + text);
        form.append("\n" + Localizer.amsTextNoArgs(283));
        show(form, null, null, null);
    }

    private static Alert errorAlert(String message) {
        Alert alert = new Alert(Localizer.amsTextNoArgs(49), message, null, AlertType.ERROR);
        alert.setTimeout(Alert.FOREVER);
        return alert;
    }

    // The installer's listener (the worker's thread).

    public void commitStarting() {
        showProgress(committingText, false);
    }

    public void confirmInstall(DescriptorParser attributes) {
        Form details = manager.detailsForm(null, attributes);
        details.addCommand(confirmOk);
        details.addCommand(confirmCancel);
        details.setCommandListener(this);
        show(details, confirmCancel, null, null);
        waitAnswer();
    }

    public void confirmTrust(SuiteDescriptor job) {
        Alert alert;
        if (SecurityPolicy.domainIndex(job.domain) == 0) {
            alert = new Alert(Localizer.amsTextNoArgs(279),
                    Localizer.amsTextOneArg(278, job.getSuiteName()), null, AlertType.WARNING);
            alert.addCommand(untrustedCancel);
            alert.addCommand(untrustedOk);
            alert.setCommandListener(this);
            alert.setTimeout(Alert.FOREVER);
            show(null, null, alert, untrustedCancel);
        } else {
            String signing = job.signer.signingInfo == null ? "" : job.signer.signingInfo;
            alert = new Alert(Localizer.amsTextNoArgs(317), Localizer.amsText(316,
                    new String[] {job.getSuiteName(), signing}), null, null);
            alert.addCommand(trustedOk);
            alert.setCommandListener(this);
            alert.setTimeout(Alert.FOREVER);
            show(null, null, alert, null);
        }
        waitAnswer();
    }

    public boolean keepData() {
        Alert alert = new Alert(Localizer.amsTextNoArgs(268), Localizer.amsTextNoArgs(589),
                null, AlertType.CONFIRMATION);
        alert.setTimeout(Alert.FOREVER);
        alert.addCommand(keepOk);
        alert.addCommand(keepCancel);
        alert.setCommandListener(this);
        show(null, null, alert, keepCancel);
        waitReleased();
        return keepDataAnswer;
    }

    /**
     * The manager's folder choice, which blocks the worker until the user picks one or gives
     * up; the End key stands for nothing meanwhile (cancelling the job could not wake it).
     */
    public SelectorEntry chooseFolder() {
        screenEndKey = null;
        alertEndKey = null;
        return manager.chooseFolder(null);
    }

    public void installCancelled() {
        synchronized (this) {
            showInfoForm(Localizer.amsTextNoArgs(217), Localizer.amsTextNoArgs(418));
        }
        release();
    }

    public boolean progress(int percent) {
        StatusForm.show(gauge, percent);
        return !job.cancelRequested;
    }

    public boolean showStatus(int textId, boolean flag) {
        showProgress(Localizer.amsTextNoArgs(textId), !job.cancelRequested);
        return !job.cancelRequested;
    }

    /**
     * The End key while this task runs (the manager passes it on): the command it stands for
     * on the alert on screen, else on the screen; nothing where it stands for none.
     */
    void endKey() {
        Displayable current = display.getCurrent();
        Command command;
        if (current instanceof Alert && alertEndKey != null) {
            command = alertEndKey;
            alertEndKey = null;
        } else {
            command = screenEndKey;
            screenEndKey = null;
        }
        if (command != null) {
            commandAction(command, current);
        }
    }

    // The user's commands (the event thread).

    public void commandAction(Command c, Displayable d) {
        if (c == statusCancel || c == confirmCancel || c == untrustedCancel
                || c == manager.cancelCommand()) {
            cancelJob();
        } else if (c == questionCancel) {
            questionCancelled();
        } else if (c == questionOk) {
            runAgain();
        } else if (c == logIn) {
            takeCredentials();
        } else if (c == resultOk) {
            if (!managing()) {
                AmsUtil.notify(4, 1);
                if (Main.state != null) {
                    Main.state.result = 0;
                }
                manager.exitRuntime();
            }
        } else if (c == resultCancel) {
            if (!managing()) {
                AmsUtil.notify(4, 2);
                if (!installedFlag) {
                    manager.showList();
                }
                release();
            }
        } else if (c == installedOk) {
            launchOrChoose(installedSuite(), false);
        } else if (c == installedCancel || c == choiceCancel) {
            release();
        } else if (c == launch || c == List.SELECT_COMMAND) {
            if (choiceList != null && choiceList.getSelectedIndex() >= 0) {
                launchMidlet(choiceSuite, choiceList.getSelectedIndex() + 1);
            }
            release();
        } else if (c == confirmOk) {
            confirmed();
        } else if (c == untrustedOk || c == trustedOk) {
            startForm.setCommandListener(this);
            show(startForm, manager.cancelCommand(), null, null);
            release();
        } else if (c == keepOk || c == keepCancel) {
            keepDataAnswer = c == keepOk;
            release();
        } else if (c == Alert.DISMISS_COMMAND && d instanceof Alert
                && ((Alert) d).getType() == AlertType.WARNING) {
            if (managing() || !fromCommandLine()) {
                manager.showList();
            }
            release();
        } else if (c == Alert.DISMISS_COMMAND && belowAlert != null) {
            display.setCurrent(belowAlert);
        }
    }

    /** The install confirmation's OK: the JAR's name on the start form, the job goes on. */
    private void confirmed() {
        String jar = job.jarUrl;
        if (jar != null) {
            if (jar.indexOf('/') >= 0) {
                jar = jar.substring(jar.lastIndexOf('/') + 1);
                int query = jar.indexOf('?');
                if (query >= 0) {
                    jar = jar.substring(0, query);
                }
                if (jar.startsWith("=")) {
                    jar = jar.substring(1);
                }
            }
            StringItem item = new StringItem(null, jar);
            item.setLayout(Item.LAYOUT_LEFT);
            int last = startForm.size() - 1;
            if (last >= 0 && startForm.get(last) instanceof StringItem) {
                startForm.set(last, item);
            } else {
                startForm.append(item);
            }
        }
        gauge.setValue(0);
        show(startForm, manager.cancelCommand(), null, null);
        release();
    }

    private void cancelJob() {
        synchronized (this) {
            installer.cancel();
        }
    }

    /** Runs the job again on a new worker: it continues after the step that asked. */
    private void runAgain() {
        new Thread(this).start();
    }

    // The one-slot hand-shake between the worker and the user.

    private synchronized void waitReleased() {
        if (waiting) {
            return;
        }
        waiting = true;
        while (waiting) {
            try {
                wait();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return;
            }
        }
    }

    private synchronized void waitAnswer() {
        if (!job.cancelRequested) {
            waitReleased();
        }
    }

    private synchronized void release() {
        if (waiting) {
            waiting = false;
            notifyAll();
        }
    }

    // What the job and the command state say.

    /** The suite's name once its descriptor is read, else the name the task started with. */
    private String suiteName() {
        return job.getSuiteName() != null ? job.getSuiteName() : name;
    }

    private SelectorEntry installedSuite() {
        return job.getStorageName() == null ? null
                : SelectorStream.findSuite(job.getStorageName());
    }

    private boolean fromCommandLine() {
        return (job.flags & SuiteDescriptor.FROM_COMMAND_LINE) != 0;
    }

    private static boolean managing() {
        return Main.state != null && Main.state.manage;
    }

    private static int command() {
        return Main.state == null ? 0 : Main.state.command;
    }
}
