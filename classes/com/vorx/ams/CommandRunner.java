package com.vorx.ams;

import com.vorx.ams.install.Installer;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.ams.session.ManagerThread;
import com.vorx.ams.session.Scheduler;
import com.vorx.util.ThrowableText;
import java.io.IOException;
import java.util.Vector;

/**
 * Carries out the commands that work on suites without the manager's screens: install from a
 * URL, run an installed suite, remove suites. The outcome is left in the command state's
 * result: 0 done, -1 failed, -3 suite not found or its record unreadable, -4 and -5 install
 * failures (descriptor server or descriptor not found), -11 the suite's code not loadable,
 * -12 the MIDlet stopped with an error (reported on the console when it happened).
 */
public final class CommandRunner {
    static final int MIDLET_STOPPED = -12;

    /**
     * The installer's part of the command-line install: it installs the suite the state's
     * URL names and answers its storage name, or null when the install did not succeed
     * (leaving the result); an install failure it cannot describe by result is thrown. Set
     * by the installer; without one, installs fail.
     */
    public interface InstallHook {
        String install(CommandState state) throws Exception;
    }

    public static InstallHook installHook;
    private static boolean busy;
    /** The installs handed over by second instances that have not ended yet. */
    private static final Vector handedOver = new Vector();

    private CommandRunner() {
    }

    public static void execute(CommandState state) throws Exception {
        if (busy) {
            return;
        }
        busy = true;
        try {
            dispatch(state);
        } finally {
            busy = false;
        }
    }

    private static void dispatch(CommandState state) throws Exception {
        switch (state.command) {
            case CommandState.INSTALL:
            case CommandState.INSTALL_RUN:
                install(state);
                break;
            case CommandState.RUN:
                run(state);
                break;
            case CommandState.REMOVE:
                remove(state);
                break;
            default:
                return;
        }
        if (state.command == CommandState.INSTALL_RUN && state.result == 0) {
            state.nextCommand = state.removeAfterRun ? CommandState.REMOVE : CommandState.IDLE;
            run(state);
        }
    }

    /**
     * Installs a URL that a second instance handed over while no window can show the
     * manager's install screens: on a thread of the manager's own, beside the MIDlet or
     * manager that runs, which goes on undisturbed (the running suite's permissions do not
     * apply to it). Its outcome is said as a command-line install's is.
     */
    public static void installHandedOver(String url) {
        final CommandState state = new CommandState();
        state.command = CommandState.INSTALL;
        state.url = url;
        Thread thread = new ManagerThread() {
            public void run() {
                try {
                    install(state);
                    if (state.result != 0) {
                        CommandOutput.error("Error: " + reason(state.result, state.suite));
                    }
                } catch (InvalidJadException e) {
                    CommandOutput.error("Error: "
                            + CommandOutput.oneLine(String.valueOf(e.getDetail())));
                } catch (Throwable e) {
                    CommandOutput.error("Error: " + CommandOutput.oneLine(
                            e.getMessage() == null ? e.toString() : e.getMessage()));
                } finally {
                    synchronized (handedOver) {
                        handedOver.removeElement(this);
                        handedOver.notifyAll();
                    }
                }
            }
        };
        CommandOutput.console("Installing " + CommandOutput.oneLine(url)
                + " handed over by another instance");
        synchronized (handedOver) {
            handedOver.addElement(thread);
        }
        thread.start();
    }

    /** Waits until the installs handed over have ended: the class side does not end in one. */
    public static void awaitHandedOver() {
        synchronized (handedOver) {
            while (!handedOver.isEmpty()) {
                try {
                    handedOver.wait();
                } catch (InterruptedException e) {
                    return;
                }
            }
        }
    }

    private static void install(CommandState state) throws Exception {
        state.result = -1;
        if (installHook == null) {
            throw new IOException("installing is not available");
        }
        String storageName = installHook.install(state);
        if (storageName != null) {
            state.suite = storageName;
            state.result = 0;
            SelectorEntry suite = SelectorStream.findSuite(storageName);
            CommandOutput.answer("Installed " + (suite == null ? storageName
                    : CommandOutput.oneLine(suite.name)) + " as suite " + listNumber(storageName));
            if (state.command == CommandState.INSTALL_RUN) {
                state.nextCommand = CommandState.RUN;
            }
        }
    }

    /** Runs the chosen MIDlet of the suite until its session is over. */
    static void run(CommandState state) throws Exception {
        SelectorEntry suite = state.suite == null ? null : SelectorStream.findSuite(state.suite);
        if (suite == null) {
            state.result = -3;
            return;
        }
        SuiteInfo info;
        try {
            SelectorEntry midlet = state.selectMidlet(suite);
            if (midlet == null) {
                state.result = -3;
                return;
            }
            info = new SuiteInfo(suite, midlet);
            if ("Y".equals(info.getAttribute("APP-Run-Once"))) {
                state.removeAfterRun = true;
            }
            if (state.removeAfterRun) {
                state.nextCommand = CommandState.REMOVE;
            }
        } catch (RuntimeException e) {
            state.result = -3;
            return;
        }
        state.result = -1;
        info.getPermissions();
        try {
            Scheduler.schedule(info);
        } catch (Exception e) {
            // What the MIDlet's constructor threw: the command's one error line says it, as
            // a MIDlet run by "-jar" says it (MidletLauncher).
            throw new IOException(info.creationFailure != null ? info.creationFailure
                    : ThrowableText.of(e));
        } catch (Error e) {
            // An Error from the constructor as well, with the text made in the session: made
            // again here it would run the suite's code without its task.
            if (info.creationFailure == null) {
                throw e;
            }
            throw new IOException(info.creationFailure);
        } finally {
            info.close();
        }
        state.result = info.codeFailure != null ? -11 : info.midletFailure != null
                ? MIDLET_STOPPED : 0;
    }

    /** Removes the suite with the state's storage name, or every visible suite for "all". */
    static void remove(CommandState state) throws IOException {
        if (state.suite == null) {
            // Named by "-suiteName" and "-vendor", and not installed.
            throw new IOException("suite not found: " + state.suiteNamed());
        }
        if (state.suite.equals("all")) {
            Vector suites = SelectorStream.listSuites(null);
            for (int i = 0; i < suites.size(); i++) {
                removeSuite(((SelectorEntry) suites.elementAt(i)).root);
                CommandOutput.answer("Removed suite " + (i + 1));
            }
        } else {
            int number = listNumber(state.suite);
            removeSuite(state.suite);
            CommandOutput.answer("Removed suite " + (number > 0 ? "" + number : state.suite));
        }
        state.result = 0;
        state.midletNumber = 0;
        state.midletName = null;
    }

    /**
     * Removes an installed suite through the installer. IOException when there is no such
     * suite, or when the suite database could not be written.
     */
    private static void removeSuite(String storageName) throws IOException {
        if (SelectorStream.findSuite(storageName) == null) {
            throw new IOException("suite not found: " + storageName);
        }
        Installer.getInstance().removeSuite(storageName);
    }

    /** The number "-list" gives the suite with that storage name; 0 when it lists none. */
    static int listNumber(String storageName) {
        Vector suites = SelectorStream.listSuites(null);
        for (int i = 0; i < suites.size(); i++) {
            if (((SelectorEntry) suites.elementAt(i)).root.equals(storageName)) {
                return i + 1;
            }
        }
        return 0;
    }

    /** The reason of a failed command's result. */
    static String reason(int result, String suite) {
        switch (result) {
            case -3:
                return "suite not found: " + suite;
            case -4:
                return "JAD server not found";
            case -5:
                return "JAD not found";
            case -11:
                return "the suite's code could not be loaded: " + suite;
            case MIDLET_STOPPED:
                return "the MIDlet stopped with an error";
            default:
                return "the command failed";
        }
    }
}
