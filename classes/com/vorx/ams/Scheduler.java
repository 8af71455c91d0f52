package com.vorx.ams;

import com.vorx.midp.DevSimMidpToolkit;
import com.vorx.midp.MIDletLifecycleState;
import com.vorx.midp.MIDletMap;
import com.vorx.midp.MIDletProxy;
import com.vorx.midp.PlatformRequests;
import com.vorx.midp.ScreenRotation;
import com.vorx.midp.lcdui.FormWindowPeer;
import com.vorx.security.SecurityPolicy;
import com.vorx.security.SuitePermissions;
import com.vorx.util.ObjectList;
import com.vorx.vm.VMStartup;
import com.vorx.vm.WaitableEvent;
import java.io.IOException;
import java.util.Hashtable;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.LcduiAccessor;
import javax.microedition.midlet.MIDlet;

/**
 * The part of the MIDlet scheduler that the MIDlet runtime calls, until the application
 * manager brings the scheduler itself: the lock, the list of MIDlets, the foreground MIDlet,
 * rotation and platform requests. Whatever would reach the application manager's screens
 * (task manager, end key, error dialogues) is written to the trace, which tests read.
 *
 * Sessions: schedule runs one suite's MIDlet until it is destroyed or the platform asks the
 * class side to stop; while it runs, the suite answers for storage, attributes and
 * permissions. Without a session (a program started with -jar) the running suite is the
 * built-in "runclass_" record, and further suites are only what setSuite makes known, which
 * is how tests switch between two suites.
 */
public final class Scheduler implements MIDletLifecycleState {
    /** The scheduler lock: every life-cycle state change happens under it. */
    public static final Object lock = new Object();

    private static final ObjectList midlets = new ObjectList(4, 0);
    private static MIDletProxy foreground;
    private static MIDletProxy pendingForeground;
    private static MIDletMap managerContext;
    private static final Object traceLock = new Object();
    private static StringBuffer trace = new StringBuffer();
    private static String runningStorageId;
    private static final Hashtable suites = new Hashtable(4);
    /** The suite of the session, or null between sessions. */
    private static SuiteInfo currentSuite;
    private static boolean ending;
    private static boolean stopRequested;

    private Scheduler() {
    }

    /**
     * Runs the suite's MIDlet until it is destroyed, or until the platform asks the class
     * side to stop, which destroys it first. A MIDlet class that cannot be made ends the
     * session at once with that failure.
     */
    public static void schedule(SuiteInfo suite) throws Exception {
        synchronized (lock) {
            if (currentSuite != null || midlets.size() > 0) {
                throw new RuntimeException("Suite already scheduled");
            }
            currentSuite = suite;
            ending = false;
            runningStorageId = suite.storagePath;
        }
        DevSimMidpToolkit toolkit = new DevSimMidpToolkit();
        FormWindowPeer.install();
        toolkit.startEventPump();
        try {
            MIDletProxy proxy = createMidlet(suite);
            watchStopRequests(proxy);
            record("start " + suite.mainClass);
            proxy.requestState(START_REQUESTED);
            synchronized (lock) {
                while (proxy.getState() != DESTROYED) {
                    lock.wait();
                }
                ending = true;
            }
            record("end " + suite.mainClass);
        } finally {
            toolkit.shutdown();
            synchronized (lock) {
                currentSuite = null;
            }
        }
    }

    private static MIDletProxy createMidlet(SuiteInfo suite) throws Exception {
        String className = suite.mainClass;
        MIDletMap previous = MIDletMap.getCurrent();
        MIDletMap.setCurrent(new MIDletMap(false));
        try {
            Class midletClass = Class.forName(className);
            if (!MIDlet.class.isAssignableFrom(midletClass)) {
                throw new ClassCastException(className);
            }
            Display display = LcduiAccessor.displayGetOrCreate(className, false);
            midletClass.newInstance();
            LcduiAccessor.displayEndConstruction(display);
        } catch (Exception e) {
            record("error " + Localizer.amsTextNoArgs(49) + ": "
                    + Localizer.amsTextOneArg(145, e.toString()));
            MIDletProxy[] made = midlets();
            for (int i = 0; i < made.length; i++) {
                made[i].requestState(DESTROYED);
            }
            throw e;
        } finally {
            MIDletMap.setCurrent(previous);
        }
        MIDletProxy proxy = midlets()[0];
        proxy.setSuite(suite.storageName);
        LcduiAccessor.displayControl(proxy.getDisplay(), true);
        setForeground(proxy);
        return proxy;
    }

    /** A stop request of the platform destroys the MIDlet, and the program ends after it. */
    private static void watchStopRequests(final MIDletProxy proxy) {
        Thread watcher = new Thread() {
            public void run() {
                WaitableEvent requests = VMStartup.getRunStateEvent();
                do {
                    requests.waitFor(0);
                } while (requests.resultB() != 0);
                synchronized (lock) {
                    stopRequested = true;
                }
                record("stop request");
                if (!proxy.requestState(DESTROYING)) {
                    proxy.notifyDestroyed();
                }
            }
        };
        watcher.start();
    }

    /** Whether the platform asked the class side to stop during a session. */
    public static boolean stopRequested() {
        synchronized (lock) {
            return stopRequested;
        }
    }

    /** The suite of the session, or null. */
    public static SuiteInfo currentSuite() {
        return currentSuite;
    }

    /** Whether the session runs the manager's built-in record. */
    public static boolean isManagerSession() {
        SuiteInfo suite = currentSuite;
        return suite != null && suite.storageName == Main.BUILT_IN_MANAGER;
    }

    /**
     * Registers a new MIDlet. In a session the suite's MIDlet may not start another one
     * unless the command state allows it.
     */
    public static void addMidlet(MIDletProxy proxy) {
        synchronized (lock) {
            if (currentSuite != null && midlets.size() >= 1
                    && (Main.state == null || !Main.state.allowSpawn)) {
                throw new SecurityException("Spawning a MIDlet not permitted");
            }
            midlets.addElement(proxy);
            record("add " + proxy);
        }
    }

    public static void removeMidlet(MIDletProxy proxy) {
        synchronized (lock) {
            midlets.removeElement(proxy);
            if (foreground == proxy) {
                foreground = null;
            }
            record("remove " + proxy);
        }
    }

    /** The MIDlets added and not yet removed. */
    public static MIDletProxy[] midlets() {
        synchronized (lock) {
            MIDletProxy[] all = new MIDletProxy[midlets.size()];
            midlets.copyInto(all);
            return all;
        }
    }

    /** Forgets proxy as a MIDlet waiting to be brought to the foreground. */
    public static void clearPendingForeground(MIDletProxy proxy) {
        if (pendingForeground == proxy) {
            pendingForeground = null;
        }
    }

    public static MIDletProxy getForeground() {
        return foreground;
    }

    /** Makes proxy the foreground MIDlet and switches the displays to it. */
    public static void setForeground(MIDletProxy proxy) {
        Display from;
        synchronized (lock) {
            from = foreground == null ? null : foreground.getDisplay();
            foreground = proxy;
        }
        LcduiAccessor.displaySwitch(from, proxy == null ? null : proxy.getDisplay());
    }

    /** The application manager's own start-up context. */
    public static MIDletMap managerContext() {
        return managerContext;
    }

    public static void setManagerContext(MIDletMap context) {
        managerContext = context;
    }

    /** Records that display's MIDlet wants the foreground (true) or the background. */
    public static void setBackground(Display display, boolean foregroundWanted) {
        synchronized (lock) {
            for (int i = 0; i < midlets.size(); i++) {
                MIDletProxy proxy = (MIDletProxy) midlets.elementAt(i);
                if (proxy.getDisplay() == display) {
                    proxy.wantsForeground = foregroundWanted;
                    if (foregroundWanted && foreground != proxy) {
                        pendingForeground = proxy;
                    }
                    record((foregroundWanted ? "foreground " : "background ") + proxy);
                }
            }
        }
    }

    public static void handleEndKey(int code) {
        record("end key " + code);
    }

    /** A rotation event: the new rotation index 0..3. */
    public static void setRotation(int index) {
        MIDletProxy[] all;
        synchronized (lock) {
            if (index == ScreenRotation.get()) {
                return;
            }
            ScreenRotation.set(index);
            ScreenRotation.apply();
            all = midlets();
            record("rotation " + index);
        }
        for (int i = 0; i < all.length; i++) {
            Display display = all[i].getDisplay();
            if (display != null) {
                LcduiAccessor.displayRequestScreenRotation(display);
            }
        }
    }

    public static void taskManagerShow() {
        record("task manager");
    }

    public static void taskManagerNext() {
        record("next task");
    }

    public static void taskManagerPrevious() {
        record("previous task");
    }

    /**
     * A platform request of a MIDlet: a rotation request, or a URL the platform opens.
     * Answers false (the MIDlet need not exit); ConnectionNotFoundException when nothing
     * on the device handles the URL.
     */
    public static boolean platformRequest(String url) throws ConnectionNotFoundException {
        if (url != null && url.length() > 0) {
            int rotation = ScreenRotation.parse(url);
            if (rotation >= 0) {
                ScreenRotation.request(rotation);
                return true;
            }
            if (PlatformRequests.notify(PlatformRequests.OPEN_URL, 0, url)
                    == PlatformRequests.HANDLED) {
                return false;
            }
            throw new ConnectionNotFoundException();
        }
        return false;
    }

    /** The running suite's storage path: the base directory and its storage name. */
    public static String currentSuiteStorageId() {
        synchronized (lock) {
            if (runningStorageId == null) {
                runningStorageId = storagePath("runclass_");
            }
            return runningStorageId;
        }
    }

    /** The storage path of the suite with that vendor and name, or null when there is none. */
    public static String suiteDirectory(String vendor, String name) {
        synchronized (lock) {
            String path = (String) suites.get(vendor + '\n' + name);
            if (path != null) {
                return path;
            }
        }
        String storageName = suiteStorageId(vendor, name);
        return storageName == null ? null : AmsStorage.path(storageName);
    }

    /**
     * Makes a suite with that vendor, name and storage name known, and with running true the
     * running suite; answers its storage path.
     */
    public static String setSuite(String vendor, String name, String storageName,
            boolean running) {
        synchronized (lock) {
            String path = storagePath(storageName);
            suites.put(vendor + '\n' + name, path);
            if (running) {
                runningStorageId = path;
            }
            return path;
        }
    }

    /** The base directory (made when missing) followed by the storage name. */
    private static String storagePath(String storageName) {
        return AmsStorage.path(storageName);
    }

    /**
     * The storage name of the suite with that vendor and name in the suite database, or
     * null.
     */
    public static String suiteStorageId(String vendor, String name) {
        SuiteInfo running = currentSuite;
        if (running != null && vendor != null && name != null
                && vendor.equals(running.getAttribute("MIDlet-Vendor"))
                && name.equals(running.getAttribute("MIDlet-Name"))) {
            return running.storageName;
        }
        SelectorEntry suite = SelectorStream.findSuiteByVendorName(vendor, name);
        return suite == null ? null : suite.root;
    }

    /** The running suite's attribute, or null. */
    public static String currentSuiteAttribute(String key) {
        SuiteInfo suite = currentSuite;
        return suite == null ? null : suite.getAttribute(key);
    }

    /** Whether the running suite is signed; false without a session. */
    public static boolean currentSuiteSigned() {
        SuiteInfo suite = currentSuite;
        return suite != null && suite.isSigned();
    }

    /**
     * Returns when the running suite may use the permission; SecurityException when its
     * level denies it or the user refuses. Everything is allowed without a session and in the
     * manager's.
     */
    public static void checkPermission(String permission, String resource) {
        SuiteInfo suite = currentSuite;
        if (suite == null || isManagerSession()) {
            return;
        }
        int level = suite.getPermissions().getLevel(permission);
        if (SecurityPolicy.checkLevel(level) == 0) {
            prompt(suite, permission, resource);
        }
    }

    public static void checkPermissionNoResource(String permission) {
        checkPermission(permission, "");
    }

    /**
     * Asks the user, one question at a time. Until the manager's screens exist the answer
     * comes from the setting "Ams.permission-answer" ("yes" grants this once, anything else
     * refuses this once, the default) and the question and answer are said on the console.
     */
    private static synchronized void prompt(SuiteInfo suite, String permission,
            String resource) {
        synchronized (lock) {
            if (ending) {
                throw new SecurityException();
            }
        }
        SuitePermissions permissions = suite.getPermissions();
        String name = suite.isBuiltIn() ? Localizer.amsTextNoArgs(152) : suite.entry.name;
        String question = permissions.buildPromptText(permission, name, resource,
                suite.getSignerText());
        int group = SecurityPolicy.groupOfPermission(SecurityPolicy.permissionIndex(permission));
        boolean yes = "yes".equals(System.getProperty("Ams.permission-answer"));
        int answer = yes ? SecurityPolicy.ONESHOT : SecurityPolicy.ONESHOT_REFUSAL;
        System.out.println("Permission question: " + question + " Answer: " + (yes ? "yes" : "no"));
        try {
            suite.setPermission(group, answer);
        } catch (IOException e) {
            throw new SecurityException("the answer could not be stored");
        }
        SecurityPolicy.checkLevel(answer);
    }

    /** 1 allowed, 0 denied, -1 the user would be asked. */
    public static int permissionStatus(String permission) {
        SuiteInfo suite = currentSuite;
        if (suite == null || isManagerSession()) {
            return 1;
        }
        try {
            return SecurityPolicy.checkLevel(suite.getPermissions().getLevel(permission)) == 1
                    ? 1 : -1;
        } catch (SecurityException e) {
            return 0;
        }
    }

    /** A life-cycle call failed: the application manager shows the error to the user. */
    public static void reportLifecycleError(MIDletProxy proxy, Throwable error) {
        record("error " + proxy.getDisplayName() + ": " + error);
    }

    public static void record(String entry) {
        synchronized (traceLock) {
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
