package com.vorx.ams.session;

import com.vorx.ams.CommandState;
import com.vorx.ams.Localizer;
import com.vorx.ams.Main;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.midp.MIDletProxy;
import com.vorx.net.Connections;
import com.vorx.security.SecurityPolicy;
import com.vorx.security.SuitePermissions;
import com.vorx.util.SuiteText;
import com.vorx.vm.KNISupport;
import java.io.IOException;
import java.util.Vector;
import javax.microedition.io.ConnectionNotFoundException;

/**
 * The push registry's class side: the checks and operations behind PushRegistry, those the
 * installer and the manager call, the dispatcher thread that waits for the next push event
 * (an accepted connection, a message, an alarm come due) and the launch of its MIDlet. The
 * registrations themselves live in the native push list; class code names an entry by its
 * handle and its text by field (PushProtocol.FIELD_*: connection, filter (an alarm's time),
 * MIDlet class, storage name, flags).
 */
public final class PushDispatcher implements Runnable {
    public static final String PUSH_PERMISSION = "javax.microedition.io.PushRegistry";
    /** The pause after each look for an event: at most one launch per five seconds. */
    private static final int PAUSE_MS = 5000;
    /** The entries (Integer) whose question waits its turn; under its own lock, a leaf. */
    private static final Vector QUESTIONS = new Vector(4);
    /** Under QUESTIONS: the questions' thread runs. */
    private static boolean asking;
    /** Under the scheduler lock: this class side launched an entry's MIDlet. */
    private static boolean launched;

    private PushDispatcher() {
    }

    /**
     * The storage name registrations of the running suite get: null without an installed
     * suite, or when the class is not one of its MIDlets.
     */
    static String suiteOfMidlet(String midlet) {
        SuiteInfo suite = Scheduler.currentSuite();
        if (suite == null || suite.isBuiltIn()) {
            return null;
        }
        if (midlet != null && SelectorStream.findChildByField(suite.entry, midlet) == null) {
            return null;
        }
        return suite.entry.root;
    }

    /**
     * The connection of a registration as the registry keeps it, when the suite could open it
     * itself (see Connections.pushConnection), after the syntax of its filter is checked.
     */
    static String checkedConnection(String connection, String filter, boolean signed)
            throws ConnectionNotFoundException {
        if (connection == null) {
            throw new IllegalArgumentException();
        }
        String key = Connections.pushConnection(connection, signed);
        checkConnection(key, filter);
        return key;
    }

    /**
     * The registry's form of a connection the suite names in a look-up; a text that could be
     * no registration's is taken as it stands (it matches none).
     */
    private static String lookupKey(String connection) {
        try {
            return Connections.pushConnection(connection, true);
        } catch (ConnectionNotFoundException e) {
            return connection;
        } catch (RuntimeException e) {
            return connection;
        }
    }

    /**
     * The syntax of a connection and its filter; IllegalArgumentException when wrong, and
     * for a filter that fails the check of a suite's texts (SuiteText).
     */
    static void checkConnection(String connection, String filter) {
        if (connection == null || connection.indexOf(':') < 0 || filter == null
                || filter.length() == 0) {
            throw new IllegalArgumentException();
        }
        SuiteText.check("the filter", filter, SuiteText.URL_LIMIT, true);
        if (connection.startsWith("cbs://")) {
            if (filter.indexOf(',') >= 0) {
                throw new IllegalArgumentException();
            }
            return;
        }
        boolean sms = connection.startsWith("sms://");
        String allowed = sms ? "0123456789*?" : "0123456789*+.?";
        int start = sms && filter.charAt(0) == '+' ? 1 : 0;
        for (int i = start; i < filter.length(); i++) {
            if (allowed.indexOf(filter.charAt(i)) < 0) {
                throw new IllegalArgumentException();
            }
        }
    }

    /** The flag word as four lowercase hexadecimal digits. */
    static String hexFlags(int value) {
        String text = "0000" + Integer.toHexString(value);
        return text.substring(text.length() - 4);
    }

    /**
     * Registers a connection. From the installer the entry stays pending until the install
     * is committed or cleaned up; through the API the suite also needs the connection's own
     * permission, and the entry listens at once.
     */
    public static void register(String connection, String filter, String midlet,
            String storageName, boolean signed, boolean fromApi)
            throws IOException {
        String key = checkedConnection(connection, filter, signed);
        try {
            switch (pushRegister(key, filter, midlet, storageName,
                    hexFlags(signed ? 1 : 0), fromApi)) {
                case PushProtocol.REGISTER_BAD_PORT:
                    throw new IllegalArgumentException();
                case PushProtocol.REGISTER_NOT_PUSH:
                    throw new ConnectionNotFoundException();
                case PushProtocol.REGISTER_IN_USE:
                    throw new IOException();
                case PushProtocol.REGISTER_TOO_LONG:
                    throw new IllegalArgumentException("Filter or MIDlet longer than "
                            + PushProtocol.LONGEST_FIELD + " characters");
                default:
                    break;
            }
            if (fromApi) {
                Scheduler.checkPermission(SecurityPolicy.permissionForUrl(key), key);
                pushCommit(storageName, true, true);
            }
        } catch (IOException e) {
            dropPending(storageName, fromApi);
            throw e;
        } catch (RuntimeException e) {
            dropPending(storageName, fromApi);
            throw e;
        } catch (Error e) {
            dropPending(storageName, fromApi);
            throw e;
        }
    }

    private static void dropPending(String storageName, boolean fromApi) {
        if (fromApi) {
            pushCommit(storageName, false, true);
        }
    }

    /** The installer's commit: the suite's pending registrations start listening. */
    public static void commit(String storageName, boolean activate) {
        pushCommit(storageName, activate, false);
    }

    /** The installer's clean-up of a failed install: its pending registrations go. */
    public static void dropInstall(String storageName) {
        pushCommit(storageName, false, false);
    }

    /**
     * Before an update the installed version's registrations are marked as replaced; at a
     * removal (replaced false) they go.
     */
    public static void flagSuite(String storageName, boolean replaced) {
        pushFlagSuite(storageName, replaced);
    }

    /**
     * A registration through the API: the MIDlet and the syntax of the connection and filter
     * are checked before the suite is asked for the push permission.
     */
    public static void registerConnection(String connection, String midlet, String filter)
            throws ClassNotFoundException, IOException {
        String storageName = suiteOfMidlet(midlet);
        if (storageName == null || midlet == null) {
            throw new ClassNotFoundException();
        }
        boolean signed = Scheduler.currentSuiteSigned();
        String key = checkedConnection(connection, filter, signed);
        Scheduler.checkPermission(PUSH_PERMISSION, key);
        register(key, filter, midlet, storageName, signed, true);
    }

    public static boolean unregisterConnection(String connection) {
        if (connection == null) {
            return false;
        }
        String storageName = Scheduler.runningStorageName();
        if (storageName == null) {
            throw new SecurityException();
        }
        int result = pushUnregister(lookupKey(connection), storageName);
        if (result == PushProtocol.UNREGISTER_OTHER_SUITE) {
            throw new SecurityException();
        }
        return result == PushProtocol.UNREGISTER_REMOVED;
    }

    public static String[] listConnections(boolean available) {
        String storageName = Scheduler.runningStorageName();
        if (storageName == null) {
            throw new SecurityException();
        }
        return listSuiteConnections(available, false, storageName);
    }

    /** Field 0 of the entries of one suite (alarms only with withAlarms). */
    public static String[] listSuiteConnections(boolean available, boolean withAlarms,
            String storageName) {
        int n = pushListHandles(available, withAlarms, storageName, null);
        if (n == 0) {
            return new String[0];
        }
        int[] handles = new int[n];
        n = Math.min(n, pushListHandles(available, withAlarms, storageName, handles));
        String[] connections = new String[n];
        for (int i = 0; i < n; i++) {
            connections[i] = pushEntryField(handles[i], PushProtocol.FIELD_CONNECTION);
        }
        return connections;
    }

    /** The storage name of every entry, one element per entry. */
    public static String[] storageNames() {
        int n = pushListAll(null);
        int[] handles = new int[n];
        n = Math.min(n, pushListAll(handles));
        String[] names = new String[n];
        for (int i = 0; i < n; i++) {
            names[i] = pushEntryField(handles[i], PushProtocol.FIELD_STORAGE_NAME);
        }
        return names;
    }

    /** A field of a connection the running suite registered, or null. */
    public static String entryField(String connection, int field) {
        String storageName = Scheduler.runningStorageName();
        if (connection == null || storageName == null) {
            return null;
        }
        return pushGetField(lookupKey(connection), storageName, field);
    }

    /**
     * A server connection the running suite opens: IOException when a push registration of
     * another suite holds it (its input is that suite's).
     */
    public static void checkOwner(String connection) throws IOException {
        String owner = pushConnectionOwner(connection);
        if (owner != null && !owner.equals(Scheduler.runningStorageName())) {
            throw new IOException("Connection is registered for push by another suite");
        }
    }

    public static long registerAlarm(String midlet, long time)
            throws ClassNotFoundException, ConnectionNotFoundException {
        String storageName = suiteOfMidlet(midlet);
        if (storageName == null || midlet == null) {
            throw new ClassNotFoundException();
        }
        Scheduler.checkPermission(PUSH_PERMISSION, midlet);
        if (midlet.length() > PushProtocol.LONGEST_FIELD) {
            throw new IllegalArgumentException("MIDlet longer than "
                    + PushProtocol.LONGEST_FIELD + " characters");
        }
        return pushRegisterAlarm(time, midlet, storageName, true);
    }

    /** Starts the dispatcher thread of a session. */
    static void startDispatcher() {
        Thread thread = new Thread(new PushDispatcher());
        thread.start();
    }

    /**
     * The dispatcher thread: waits for the next event and hands it to the scheduler. It never
     * waits for a question: an entry whose suite must be asked joins the questions, asked one
     * at a time on a thread of their own, so a question standing holds back only its own entry.
     */
    public void run() {
        for (;;) {
            int entry = 0;
            while (KNISupport.asyncNativeCall()) {
                entry = pushWaitForEvent(false);
            }
            if (entry != 0) {
                Scheduler.launchPushedSuite(entry);
            }
            try {
                Thread.sleep(PAUSE_MS);
            } catch (InterruptedException e) {
                // The pause is only a limit on the rate of launches.
            }
        }
    }

    /** The push questions' thread: asks each waiting entry's question in turn, then ends. */
    private static final class Questions implements Runnable {
        public void run() {
            for (;;) {
                int entry;
                synchronized (QUESTIONS) {
                    if (QUESTIONS.isEmpty()) {
                        asking = false;
                        return;
                    }
                    entry = ((Integer) QUESTIONS.elementAt(0)).intValue();
                    QUESTIONS.removeElementAt(0);
                }
                try {
                    decide(entry, true);
                } catch (Throwable failed) {
                    // decide released the entry: the thread goes on to the next question
                }
            }
        }
    }

    /**
     * The push permission of the entry's suite, from its stored settings, decides: a grant
     * launches, a denial releases the entry, and otherwise the user is asked through
     * PermissionPrompts (without a task manager "Ams.permission-answer" answers) on the
     * questions' thread: only a yes launches; a no, or a question that ends without an answer,
     * releases the entry, unless the question ended because the session does (another entry
     * was launched, the program stops): then the entry keeps its input for the next class side.
     */
    static void launchIfPermitted(int entry) {
        decide(entry, false);
    }

    private static void decide(int entry, boolean ask) {
        boolean settled = false;
        try {
            settled = settle(entry, ask);
        } finally {
            // Anything that fails before the entry's fate is known (the suite's lookup, the
            // question made under a full heap) is a question failed: a no, which releases it.
            if (!settled) {
                pushRelease(entry);
            }
        }
    }

    /** Launches, releases, queues or keeps the entry; true once one of them was done. */
    private static boolean settle(int entry, boolean ask) {
        String storageName = pushEntryField(entry, PushProtocol.FIELD_STORAGE_NAME);
        String midlet = pushEntryField(entry, PushProtocol.FIELD_MIDLET);
        SelectorEntry suite = SelectorStream.findSuite(storageName);
        if (suite == null) {
            pushRelease(entry);
            return true;
        }
        SuitePermissions settings = new SuitePermissions(suite.domain, suite.permissions,
                suite.fgPermissions);
        int level = settings.getLevel(PUSH_PERMISSION);
        int decision;
        try {
            decision = SecurityPolicy.checkLevel(level);
        } catch (SecurityException e) {
            pushRelease(entry);
            return true;
        }
        if (decision != 1 && !ask) {
            queueQuestion(entry);
            return true;
        }
        // The question names the MIDlet as the user knows it: its name in the suite.
        SelectorEntry midletEntry = SelectorStream.findChildByField(suite, midlet);
        String name = midletEntry != null && midletEntry.name != null ? midletEntry.name : midlet;
        String text;
        synchronized (Scheduler.lock) {
            if (launched) {
                // the session ends: the entry waits for the next class side
                return true;
            }
            if (decision == 1) {
                launch(entry);
                return true;
            }
            MIDletProxy front = Scheduler.foregroundApplication();
            // The manager's own MIDlet has no name in the suite database.
            String frontName = front == null ? null : RunningSuite.isManagerSession()
                    ? Localizer.amsTextNoArgs(152) : front.getDisplayName();
            text = front == null ? Localizer.amsTextOneArg(142, name)
                    : Localizer.amsText(641, new String[] {name, frontName});
        }
        AmsInfoForm question = new AmsInfoForm(level, text, settings,
                SecurityPolicy.APP_AUTO_INVOCATION);
        question.pushEntry = new Integer(entry);
        question.suiteEntry = suite;
        // Only the user's yes starts the suite; a question closed, ended or failed drops it.
        int answer = SecurityPolicy.ONESHOT_REFUSAL;
        try {
            answer = PermissionPrompts.confirmPush(question, "push question " + midlet);
        } catch (Throwable failed) {
            // a question that fails is a no
        }
        if (answer >= SecurityPolicy.ONESHOT) {
            if (answer == SecurityPolicy.SESSION && Main.state != null) {
                Main.state.grantNextRun = true;
            }
            launch(entry);
        } else if (question.answered() || !sessionEnds()) {
            pushRelease(entry);
        }
        return true;
    }

    /** Queues the entry's question behind those waiting; starts their thread when none runs. */
    private static void queueQuestion(int entry) {
        synchronized (QUESTIONS) {
            QUESTIONS.addElement(new Integer(entry));
            if (asking) {
                return;
            }
            asking = true;
        }
        try {
            new Thread(new Questions()).start();
        } catch (Throwable noThread) {
            // No thread to be had: the questions are asked here, as they come.
            new Questions().run();
        }
    }

    /** Whether the session is ending: a push launch was made, or the program stops. */
    private static boolean sessionEnds() {
        synchronized (Scheduler.lock) {
            return launched || Session.state == Session.ENDING;
        }
    }

    /**
     * Starts the MIDlet of a dispatched entry: the session ends and the next class side runs
     * it. Once one was launched, the entries dispatched after it keep their input for the next
     * class side.
     */
    public static void launch(int entry) {
        String midlet = pushEntryField(entry, PushProtocol.FIELD_MIDLET);
        String storageName = pushEntryField(entry, PushProtocol.FIELD_STORAGE_NAME);
        SelectorEntry suite = SelectorStream.findSuite(storageName);
        SelectorEntry midletEntry = suite == null ? null
                : SelectorStream.findChildByField(suite, midlet);
        if (midletEntry == null) {
            // The suite went without its registrations: nothing to start.
            pushRelease(entry);
            return;
        }
        synchronized (Scheduler.lock) {
            if (launched) {
                return;
            }
            launched = true;
            Scheduler.record("push launch " + midlet + " of " + storageName);
            CommandState state = Main.state;
            state.midletNumber = 0;
            state.midletName = midletEntry.name;
            state.midletClass = null;
            state.suite = storageName;
            state.nextCommand = CommandState.RUN;
            pushLaunched(entry);
            Scheduler.stopAll();
        }
    }

    /** The dispatched entry was refused: its input is dropped and it listens again. */
    static void release(int entry) {
        pushRelease(entry);
    }

    static native int pushRegister(String connection, String filter, String midlet,
            String storageName, String flags, boolean fromApi);

    static native long pushRegisterAlarm(long time, String midlet, String storageName,
            boolean apply);

    static native int pushUnregister(String connection, String storageName);

    static native void pushFlagSuite(String storageName, boolean replaced);

    static native void pushCommit(String storageName, boolean activate, boolean apiMode);

    static native String pushGetField(String connection, String storageName, int field);

    static native String pushEntryField(int entry, int field);

    static native String pushConnectionOwner(String connection);

    static native int pushListHandles(boolean available, boolean withAlarms, String storageName,
            int[] handles);

    static native int pushListAll(int[] handles);

    static native int pushWaitForEvent(boolean immediate);

    static native void pushLaunched(int entry);

    static native void pushRelease(int entry);
}
