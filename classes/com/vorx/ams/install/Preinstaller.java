package com.vorx.ams.install;

import com.vorx.ams.CommandOutput;
import com.vorx.ams.CommandState;
import com.vorx.ams.Localizer;
import com.vorx.ams.Main;
import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.DescriptorParser;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.midp.PlatformRequests;
import java.io.IOException;
import java.io.InputStream;
import java.util.Vector;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.StringItem;

/**
 * Installs the suites of a device's preinstall folder, once, without questions: every JAD
 * of the folder whose suite is not installed yet, forced and registered as preinstalled.
 * It runs on a thread of its own for the manager that created it, answers the installer's
 * questions itself and shows its progress. The run is done already when the folder has no
 * JAD, or when the suite of its first JAD is installed: that one is installed last.
 *
 * The command state gives the folder ("-preinstall"), whether the manager stays afterwards
 * ("-manage"), whether the suites of earlier runs stay ("-dontdelete") and whether the new
 * suites are hidden ("-hidden").
 */
public final class Preinstaller implements Runnable, CommandListener, InstallListener {
    /** What the preinstaller asks of the application manager that runs it. */
    public interface Manager {
        /** The manager's cancel command, which the progress form offers. */
        Command cancelCommand();

        /** The progress form is the manager's screen now. */
        void progressShown();

        /**
         * Shows the manager's error alert with the message until it is dismissed; its
         * commands go to listener, or with none to the manager, which then shows its list.
         */
        void showError(String message, CommandListener listener);

        /** Shows the root folder of the suite database and its list. */
        void showRootFolder();

        /** Ends the manager. */
        void exit();
    }

    /** Notifications to the platform: a preinstall run ended (detail below). */
    private static final int NOTIFY_PREINSTALL = 3;
    private static final int DONE = 1;
    private static final int FAILED = 2;
    private static final int CANCELLED = 4;

    private static final int TITLE_TEXT = 42;
    private static final int WAIT_TEXT = 43;
    private static final int ERROR_TEXT = 49;
    private static final int FILES_TEXT = 274;
    private static final int PROGRESS_TEXT = 275;
    private static final int CANCELLING_TEXT = 408;
    private static final int LAYOUT = Item.LAYOUT_2 | Item.LAYOUT_LEFT;

    private final Manager manager;
    private final Display display;
    private final Installer installer;
    /** The progress of the current install, and the count of files handled. */
    private Gauge progressGauge;
    private Gauge fileGauge;
    private volatile boolean cancelled;
    private String failure;
    private boolean started;
    private boolean ended;

    public Preinstaller(Manager manager, Display display) {
        this.manager = manager;
        this.display = display;
        installer = Installer.getInstance();
    }

    /**
     * What the run reported on standard error when it failed: the status line of the install
     * that failed and its text, or that the platform's stop broke it off; null after a run
     * that did not fail. Waits for the end of a run that has started.
     */
    public synchronized String failure() {
        while (started && !ended) {
            try {
                wait();
            } catch (InterruptedException e) {
                break;
            }
        }
        return failure;
    }

    /**
     * The failure of a preinstall the platform's stop came before: reported as an
     * interrupted install; null when no stop was asked for.
     */
    public static String stoppedBeforeRun() {
        if (!InstallInterrupt.stopRequested()) {
            return null;
        }
        CommandOutput.error("Error: " + CommandLineInstall.INTERRUPTED);
        return CommandLineInstall.INTERRUPTED;
    }

    /** Starts the run on a thread of its own. */
    public synchronized void start() {
        started = true;
        new Thread(this).start();
    }

    public void run() {
        try {
            preinstall();
        } finally {
            synchronized (this) {
                ended = true;
                notifyAll();
            }
        }
    }

    private void preinstall() {
        CommandState state = Main.state;
        String folder = folderPath(state.preinstallDir);
        Vector jads = collectJads(folder);
        if (jads.size() == 0 || isInstalled((String) jads.lastElement())) {
            PlatformRequests.notify(NOTIFY_PREINSTALL, DONE, null);
            finish(state);
            return;
        }
        // SIGINT, SIGTERM or the window closed break the preinstall off as they break off a
        // command-line install.
        InstallInterrupt.watch();
        showProgressForm(jads.size());
        state.select = true;
        if (!state.dontDelete) {
            installer.removePreinstalled();
        }
        manager.progressShown();
        String path = null;
        SuiteDescriptor job = null;
        IOException error = null;
        int i = 0;
        for (; i < jads.size() && !cancelled && !InstallInterrupt.stopped(); i++) {
            path = (String) jads.elementAt(i);
            setProgress(0);
            setFiles(i + 1);
            if (isInstalled(path)) {
                continue;
            }
            InstallJob install = new InstallJob();
            install.init(folder, path, true, SuiteDescriptor.FROM_PREINSTALL);
            install.listener = this;
            install.hidden = state.hidden;
            job = install;
            try {
                if (!installer.install(job)) {
                    error = job.question;
                    installer.cleanUp(job);
                    break;
                }
            } catch (IOException e) {
                error = e;
                installer.cleanUp(job);
                break;
            }
        }
        if (InstallInterrupt.stopped() && (error != null || i < jads.size())) {
            interrupted();
            return;
        }
        if (error != null && !cancelled) {
            failed(state, error, path, job);
            return;
        }
        PlatformRequests.notify(NOTIFY_PREINSTALL, cancelled ? CANCELLED : DONE, null);
        finish(state);
    }

    /** The folder's JADs (by name, any case), from the last listed to the first. */
    private static Vector collectJads(String folder) {
        Vector names = AmsStorage.list(folder);
        Vector jads = new Vector(names.size());
        for (int i = names.size() - 1; i >= 0; i--) {
            String name = (String) names.elementAt(i);
            if (name.toLowerCase().endsWith(".jad")) {
                jads.addElement(name);
            }
        }
        return jads;
    }

    /** The folder as a device path that ends with a separator, so that it lists its files. */
    private static String folderPath(String folder) {
        if (folder == null || folder.length() == 0) {
            return "/";
        }
        char last = folder.charAt(folder.length() - 1);
        return last == '/' || last == '\\' ? folder : folder + "/";
    }

    /**
     * The platform asked the class side to stop before the preinstall was done: it fails as
     * an interrupted install, the install in progress undone (the suites installed before it
     * stay), and the manager ends with the session.
     */
    private void interrupted() {
        failure = CommandLineInstall.INTERRUPTED;
        CommandOutput.error("Error: " + failure);
        PlatformRequests.notify(NOTIFY_PREINSTALL, FAILED, failure);
    }

    /**
     * Reports the install that failed: the platform, standard error (naming the descriptor
     * to remove, since every start tries the preinstall again while it is there) and the
     * manager's error alert (which, ahead of a command and without a window, is not shown:
     * the manager ends). The suites installed before it stay.
     */
    private void failed(CommandState state, IOException error, String path,
            SuiteDescriptor job) {
        String message;
        if (error instanceof InvalidJadException) {
            message = ((InvalidJadException) error).getLocalizedText("MIDlet", path, false);
        } else {
            message = "49: " + error.getMessage();
        }
        String status = job == null ? "" : job.getStatusLine();
        // The device's paths in it read with '/', as the instance directory's do.
        failure = ("the preinstall of " + path + " failed ("
                + (status.length() == 0 ? "" : status + ": ") + message
                + "); every start tries it again until ").replace('\\', '/') + hostPath(path)
                + " is removed from the instance directory";
        CommandOutput.error("Error: " + CommandOutput.oneLine(failure));
        PlatformRequests.notify(NOTIFY_PREINSTALL, FAILED, error.getMessage());
        if (!state.manage && !"on".equals(System.getProperty("com.vorx.window"))) {
            // Ahead of a command and without a window nobody could dismiss the alert: the
            // manager ends, and the command with it.
            manager.exit();
            return;
        }
        manager.showError(message, state.manage ? null : this);
    }

    /** Where a file of the device lies in the instance directory (its "root" folder). */
    private static String hostPath(String devicePath) {
        String path = devicePath.replace('\\', '/');
        return "root" + (path.startsWith("/") ? "" : "/") + path;
    }

    /** The end of a run that did not fail: the manager's list, or the manager ends. */
    private void finish(CommandState state) {
        if (state.manage) {
            manager.showRootFolder();
        } else {
            manager.exit();
        }
    }

    /**
     * Whether the suite the JAD at path describes (by vendor and name) is installed. A JAD
     * that cannot be read counts as not installed.
     */
    public static boolean isInstalled(String path) {
        DescriptorParser table = new DescriptorParser(false);
        InputStream in = null;
        try {
            in = AmsStorage.openInput(path);
            table.parseJad(in, "UTF-8");
        } catch (IOException e) {
            return false;
        } finally {
            AmsStorage.closeInput(in);
        }
        return SelectorStream.findSuiteByVendorName(table.get(DescriptorParser.VENDOR),
            table.get(DescriptorParser.NAME)) != null;
    }

    private void showProgressForm(int files) {
        Form form = new Form(Localizer.amsTextNoArgs(TITLE_TEXT));
        StringItem wait = new StringItem(Localizer.amsTextNoArgs(WAIT_TEXT), "");
        fileGauge = new Gauge(Localizer.amsTextNoArgs(FILES_TEXT), false, files, 0);
        progressGauge = new Gauge(Localizer.amsTextNoArgs(PROGRESS_TEXT), false, 100, 0);
        wait.setLayout(LAYOUT);
        fileGauge.setLayout(LAYOUT);
        progressGauge.setLayout(LAYOUT);
        form.append(wait);
        form.append(fileGauge);
        form.append(progressGauge);
        form.addCommand(manager.cancelCommand());
        form.setCommandListener(this);
        display.setCurrent(form);
    }

    private void setFiles(int handled) {
        fileGauge.setValue(handled);
    }

    private void setProgress(int percent) {
        progressGauge.setValue(percent);
    }

    /** The cancel command cancels; the error alert's dismissal ends the manager. */
    public void commandAction(Command command, Displayable screen) {
        if (command == manager.cancelCommand()) {
            requestCancel();
        } else {
            manager.exit();
        }
    }

    /** Cancels the run and the install in progress. */
    public void cancel() {
        cancelled = true;
        installer.cancel();
    }

    /** What the cancel command does: cancels, and says so on the screen. */
    public void requestCancel() {
        cancel();
        Form form = new Form(Localizer.amsTextNoArgs(TITLE_TEXT));
        StringItem text = new StringItem("", Localizer.amsTextNoArgs(CANCELLING_TEXT));
        text.setLayout(Item.LAYOUT_CENTER);
        form.append(text);
        display.setCurrent(form);
    }

    // The installer's questions: every install is forced, and nothing is asked.

    public boolean progress(int percent) {
        if (progressGauge != null) {
            setProgress(percent);
        }
        return !cancelled;
    }

    public boolean showStatus(int textId, boolean flag) {
        if (progressGauge != null) {
            progressGauge.setLabel(Localizer.amsTextNoArgs(textId));
        }
        return true;
    }

    public SelectorEntry chooseFolder() {
        return SelectorStream.rootFolder();
    }

    public boolean keepData() {
        return false;
    }

    public void commitStarting() {
    }

    public void confirmInstall(DescriptorParser attributes) {
    }

    public void confirmTrust(SuiteDescriptor job) {
    }

    public void installCancelled() {
    }
}
