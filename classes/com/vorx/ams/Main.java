package com.vorx.ams;

import com.vorx.ams.install.InstallInterrupt;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.ams.screens.Manager;
import com.vorx.ams.session.Scheduler;
import com.vorx.io.file.FileSystemRegistryImpl;
import com.vorx.midp.lcdui.FormWindowPeer;
import com.vorx.util.ThrowableText;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.util.Vector;

/**
 * The class side of the application manager: it prepares the manager, takes its command
 * from the command line or from the state the previous class side left, performs it and
 * ends the class side with the status that tells the kernel whether to start it again.
 */
public final class Main {
    /** The command state of this class side. */
    public static CommandState state;
    private static final Vector diagnostics = new Vector(10);

    /** End statuses of the class side: start it again, end the program. */
    static final int EXIT_RESTART = 1;
    static final int EXIT_END = 3;
    /**
     * End the program after a command-line operation failed: the process ends with a
     * non-zero status (the native side's kFailedCommandStatus).
     */
    static final int EXIT_FAILED = 4;

    /** Why the command of this class side failed, or null. */
    private static String failure;
    private static boolean failurePrinted;

    private Main() {
    }

    /**
     * The class side's run: the suite database and texts, the command state from the
     * arguments (or, without any, from the previous class side), the command, and the end
     * of the class side. A command-line operation that fails prints its reason.
     */
    public static void main(String[] args) {
        FormWindowPeer.install();
        SelectorStream.load();
        new DefaultLocalizer();
        AmsUtil.init();
        state = new CommandState();
        if (args == null || args.length == 0) {
            restoreCommandState(state);
        } else {
            state.parse(args);
        }
        // The file roots' events start with the registry's first use (FileSystemRegistryImpl.
        // getInstance), which lists the roots of that moment: nothing before it listens.
        if (!resolveSuiteNumber()) {
            reported("Illegal suite number: " + state.suite);
            state.command = CommandState.IDLE;
        }
        if (state.command == CommandState.MANAGER) {
            state.manage = true;
        }
        if (state.command == CommandState.RUN && state.midletNumber > 0) {
            SelectorEntry suite = state.suite == null ? null
                    : SelectorStream.findSuite(state.suite);
            if (suite != null && state.midletNumber > suite.childCount) {
                fail(0, "-midletNum " + state.midletNumber + ": suite "
                        + CommandRunner.listNumber(state.suite) + " has " + suite.childCount
                        + (suite.childCount == 1 ? " MIDlet" : " MIDlets"));
                state.command = CommandState.IDLE;
                state.result = 0;
            }
        } else if (state.command == CommandState.RUN && state.midletName == null
                && state.midletClass == null) {
            SelectorEntry suite = state.suite == null ? null
                    : SelectorStream.findSuite(state.suite);
            if (suite == null) {
                fail(0, "suite not found: " + state.suiteNamed());
                state.command = CommandState.IDLE;
                state.result = 0;
            } else if (suite.childCount != 1
                    && !"on".equals(System.getProperty("com.vorx.window"))) {
                // Without a window nobody could choose in the manager's list.
                fail(0, "suite " + CommandRunner.listNumber(state.suite) + " has "
                        + suite.childCount + " MIDlets: give one with -midletNum");
                state.command = CommandState.IDLE;
                state.result = 0;
            } else if (suite.childCount != 1) {
                state.command = CommandState.CHOOSE_MIDLET;
            }
        }
        if (state.nextCommand == 0) {
            state.nextCommand = state.manage ? CommandState.MANAGER : CommandState.IDLE;
        }
        if (state.command == CommandState.REMOVE) {
            state.removeAfterRun = false;
        }
        int status = 0;
        if (state.refused != null) {
            reported(state.refused);
        } else if (state.command == CommandState.IDLE && state.result == -1) {
            fail(0, "the command line is incomplete");
        }
        try {
            status = perform();
        } catch (InvalidJadException e) {
            status = fail(8, e.getDetail());
        } catch (IOException e) {
            status = fail(2, e.getMessage());
        } catch (ClassNotFoundException e) {
            status = fail(2, e.getMessage());
        } catch (InstantiationException e) {
            status = fail(2, e.getMessage());
        } catch (IllegalAccessException e) {
            status = fail(2, e.getMessage());
        } catch (Throwable e) {
            System.out.println("Exception caught in main:");
            ThrowableText.print(e);
            fail(0, ThrowableText.of(e));
        }
        if (status == 12 && state.command != CommandState.MANAGER
                && state.nextCommand == CommandState.MANAGER) {
            state.message = Localizer.amsTextNoArgs(609);
        }
        if (failure != null) {
            if (!failurePrinted) {
                CommandOutput.error("Error: " + CommandOutput.oneLine(failure));
            }
            state.nextCommand = CommandState.IDLE;
        }
        shutdown();
    }

    /** Performs the command; answers the status of its outcome. */
    private static int perform() throws Exception {
        if (state.command == CommandState.GINSTALL && state.url != null
                && !"on".equals(System.getProperty("com.vorx.window"))) {
            // An install request handed over while a suite ran, or "-ginstall", where no
            // window shows the install task screen: installed as "-install" installs it.
            CommandOutput.console("Installing " + CommandOutput.oneLine(String.valueOf(state.url))
                    + " without the manager's screens");
            state.command = CommandState.INSTALL;
        }
        switch (state.command) {
            case CommandState.IDLE:
            case 16:
                return 0;
            case CommandState.LIST:
            case CommandState.STORAGE_NAMES:
                listSuites();
                return 0;
            case CommandState.RENAME:
                rename();
                return 0;
            case CommandState.SELECT:
            case CommandState.GINSTALL:
            case CommandState.LOCAL_INSTALL:
            case CommandState.PREINSTALL:
            case CommandState.MANAGER:
            case CommandState.CHOOSE_MIDLET:
            case CommandState.TRANSIENT:
                runManager();
                return 0;
            case CommandState.RUN_CLASS:
                runClass();
                return 0;
            default:
                CommandRunner.execute(state);
                int result = state.result;
                int status = result == -4 ? 5 : result == -5 ? 6 : result == -11 ? 12
                        : state.command == CommandState.INSTALL && result == 0 ? 1 : 0;
                if (result == CommandRunner.MIDLET_STOPPED) {
                    reported(CommandRunner.reason(result, state.suite));
                } else if (result < 0) {
                    fail(status, CommandRunner.reason(result, state.suiteNamed()));
                }
                return status;
        }
    }

    /** Notes a failure that was printed already: the program still ends with a failure. */
    private static void reported(String reason) {
        fail(0, reason);
        failurePrinted = true;
    }

    /** Notes the failure of the command; answers its status. */
    private static int fail(int status, String reason) {
        if (failure == null) {
            failure = reason == null ? "failed" : reason;
        }
        return status;
    }

    /**
     * The manager MIDlet runs as a built-in suite; without its class the command fails with
     * its reason.
     */
    private static void runManager() throws Exception {
        String name = System.getProperty("com.vorx.ams.Main.manager");
        if (name == null) {
            name = "com.vorx.ams.screens.Manager";
        }
        if (state.testUrl != null) {
            name = "com.vorx.ams.screens.TCKRunner";
        }
        try {
            Class.forName(name);
        } catch (ClassNotFoundException e) {
            state.result = -1;
            fail(0, managerMissingReason());
            return;
        }
        try {
            Scheduler.schedule(SuiteInfo.builtIn(BUILT_IN_MANAGER, name, null));
            state.result = 0;
        } catch (Throwable e) {
            state.result = -1;
        }
        if (state.command == CommandState.PREINSTALL) {
            String preinstallFailure = Manager.preinstallFailure();
            if (preinstallFailure != null) {
                state.result = -1;
                reported(preinstallFailure);
            }
        }
    }

    private static String managerMissingReason() {
        return "the application manager's screens are not available";
    }

    /** The storage name of the manager's built-in record (compared by identity). */
    public static final String BUILT_IN_MANAGER = "manager_";
    public static final String BUILT_IN_CLASS = "runclass_";

    /**
     * Runs a MIDlet class by name, from the archive given as descriptor when there is one. A
     * MIDlet that could not be made or stopped with an error fails the command.
     */
    private static void runClass() {
        SuiteInfo suite = SuiteInfo.builtIn(BUILT_IN_CLASS, state.midletClass, state.descriptor);
        try {
            Scheduler.schedule(suite);
        } catch (Throwable e) {
            if (suite.creationFailure != null) {
                reported(suite.creationFailure);
            } else {
                e.printStackTrace();
                reported(e.toString());
            }
        }
        if (suite.midletFailure != null) {
            reported(CommandRunner.reason(CommandRunner.MIDLET_STOPPED, null));
        }
    }

    /** Prints the visible suites: their details, or with -storageNames their storage names. */
    static void listSuites() {
        Vector suites = SelectorStream.listSuites(null);
        if (suites.size() == 0) {
            CommandOutput.answer("** No MIDlet Suites installed");
        }
        for (int i = 0; i < suites.size(); i++) {
            SelectorEntry suite = (SelectorEntry) suites.elementAt(i);
            if (state.command == CommandState.STORAGE_NAMES) {
                CommandOutput.answer(suite.root);
                continue;
            }
            SuiteInfo info = new SuiteInfo(suite, null);
            int number = i + 1;
            CommandOutput.answer("[" + number + "]");
            CommandOutput.answer("  Name: " + CommandOutput.oneLine(suite.name));
            CommandOutput.answer("  Vendor: " + oneLine(info.getAttribute("MIDlet-Vendor")));
            CommandOutput.answer("  Version: " + oneLine(info.getAttribute("MIDlet-Version")));
            CommandOutput.answer("  Storage name: " + suite.root);
            CommandOutput.answer("  Size: " + (info.storageSize() + 1023) / 1024 + "K");
            CommandOutput.answer("  Installed From: " + oneLine(info.getJadUrl()));
            CommandOutput.answer("  MIDlets:");
            int j = 1;
            for (SelectorEntry midlet = suite.firstChild; midlet != null; midlet = midlet.next) {
                CommandOutput.answer("    [" + number + "." + j++ + "] "
                        + CommandOutput.oneLine(midlet.name));
            }
        }
        state.result = 0;
    }

    /** "-rename s[.m] name": the s-th visible suite, or its m-th MIDlet, gets the name. */
    private static void rename() throws IOException {
        String renamed;
        try {
            if (state.renameSource == null || state.midletName == null) {
                throw new IllegalArgumentException("not enough arguments");
            }
            String source = state.renameSource;
            int point = source.indexOf('.');
            int s = Integer.parseInt(point < 0 ? source : source.substring(0, point));
            if (s < 1) {
                throw new IllegalArgumentException("illegal suite number " + s);
            }
            Vector suites = SelectorStream.listSuites(null);
            SelectorEntry entry = s <= suites.size() ? (SelectorEntry) suites.elementAt(s - 1)
                    : null;
            if (entry != null && point >= 0) {
                int m = Integer.parseInt(source.substring(point + 1));
                if (m < 1 || m > entry.childCount) {
                    throw new IllegalArgumentException("illegal MIDlet number " + m);
                }
                entry = entry.childAt(m);
            }
            if (entry == null) {
                throw new IllegalArgumentException("specified name not found: " + source);
            }
            entry.name = state.midletName;
            renamed = (point < 0 ? "suite " : "MIDlet ") + source;
        } catch (RuntimeException e) {
            fail(0, "Illegal rename command: " + e.getMessage());
            return;
        }
        SelectorStream.write(SelectorStream.rootFolder());
        CommandOutput.answer("Renamed " + renamed + " to " + CommandOutput.oneLine(state.midletName));
    }

    /** A text of the suite for a line of the list ("null" when missing). */
    private static String oneLine(String text) {
        return text == null ? "null" : CommandOutput.oneLine(text);
    }

    /**
     * A short decimal suite given to a command ("-run 2", "-remove 2") is the position "-list"
     * prints: it becomes that suite's storage name. False, reported, when there is no such
     * suite.
     */
    private static boolean resolveSuiteNumber() {
        String suite = state.suite;
        if (suite == null || suite.length() >= 6 || !CommandState.isNumber(suite)) {
            return true;
        }
        int n = Integer.parseInt(suite);
        Vector suites = SelectorStream.listSuites(null);
        if (n < 1 || n > suites.size()) {
            CommandOutput.error("Illegal suite number: " + suite);
            state.nextCommand = CommandState.IDLE;
            return false;
        }
        state.suite = ((SelectorEntry) suites.elementAt(n - 1)).root;
        return true;
    }

    /** Ends the class side: the state for the next one is kept unless the program ends. */
    public static void shutdown() {
        CommandRunner.awaitHandedOver();
        FileSystemRegistryImpl.stopRootEvents();
        removeAfterStop();
        if (state.nextCommand != CommandState.IDLE) {
            saveCommandState(state);
        }
        exitVM();
    }

    /**
     * A suite that goes once its run is over ("-transient", a run-once suite) goes now when
     * the platform stopped the program (SIGINT, SIGTERM, the window closed; the session has
     * made the next command IDLE): no class side follows to remove it.
     */
    private static void removeAfterStop() {
        boolean running = state.command == CommandState.RUN
                || state.command == CommandState.INSTALL_RUN
                || state.command == CommandState.TRANSIENT;
        if (!running || !state.removeAfterRun || state.suite == null
                || !InstallInterrupt.stopRequested()) {
            return;
        }
        state.command = CommandState.REMOVE;
        state.nextCommand = CommandState.IDLE;
        try {
            CommandRunner.execute(state);
        } catch (Exception e) {
            fail(0, "the suite " + state.suite + " could not be removed: " + e.getMessage());
        }
    }

    private static void exitVM() {
        int status;
        if (failure != null) {
            status = EXIT_FAILED;
        } else if (state.nextCommand == CommandState.IDLE) {
            status = EXIT_END;
        } else {
            status = EXIT_RESTART;
        }
        System.exit(status);
    }

    /** The protection domain forced on the command line, or null. */
    public static String domain() {
        return state == null ? null : state.domain;
    }

    public static String domainOr(String fallback) {
        String forced = domain();
        return forced == null ? fallback : forced;
    }

    /** The first n comma-separated items of text, trimmed; missing ones stay null. */
    public static String[] splitList(String text, int n) {
        String[] items = new String[n];
        int start = 0;
        for (int i = 0; i < n && start <= text.length(); i++) {
            int comma = text.indexOf(',', start);
            int end = comma < 0 ? text.length() : comma;
            items[i] = text.substring(start, end).trim();
            if (comma < 0) {
                break;
            }
            start = comma + 1;
        }
        return items;
    }

    public static void addDiagnostic(String text) {
        diagnostics.addElement(text);
    }

    /** Hands the state to the keeper that carries it to the next class side. */
    static void saveCommandState(CommandState commandState) {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        try {
            commandState.write(new DataOutputStream(bytes));
        } catch (IOException e) {
            return;
        }
        if (keepCommandState(bytes.toByteArray()) == 0) {
            System.out.println("Main.saveCommandState: ERROR could not save CommandState");
        }
    }

    /** Takes the state the previous class side kept, when there is one. */
    static void restoreCommandState(CommandState commandState) {
        byte[] blob = takeCommandState();
        if (blob == null) {
            return;
        }
        try {
            commandState.read(new DataInputStream(new ByteArrayInputStream(blob)));
        } catch (IOException e) {
            e.printStackTrace();
        }
    }

    /** 1 when the blob is kept, 0 when there was no memory for it. */
    static native int keepCommandState(byte[] blob);

    /** The kept blob, which is then forgotten; null when none is kept. */
    static native byte[] takeCommandState();
}
