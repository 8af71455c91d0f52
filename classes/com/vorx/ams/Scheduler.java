package com.vorx.ams;

import com.vorx.io.NativeFile;
import com.vorx.midp.MIDletMap;
import com.vorx.midp.MIDletProxy;
import com.vorx.midp.PlatformRequests;
import com.vorx.midp.ScreenRotation;
import com.vorx.util.ObjectList;
import java.io.IOException;
import java.util.Hashtable;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.LcduiAccessor;

/**
 * The part of the MIDlet scheduler that the MIDlet runtime calls, until the application
 * manager brings the scheduler itself: the lock, the list of MIDlets, the foreground MIDlet,
 * rotation and platform requests. Whatever would reach the application manager's screens
 * (task manager, end key, error dialogues) is written to the trace, which tests read.
 *
 * Suites: until the suite database exists, the running suite is the built-in "runclass_"
 * record (a program started with -jar runs as one), and further suites are only what
 * setSuite makes known, which is how tests switch between two suites.
 */
public final class Scheduler {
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

    private Scheduler() {
    }

    public static void addMidlet(MIDletProxy proxy) {
        synchronized (lock) {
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
            return (String) suites.get(vendor + '\n' + name);
        }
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
        String base = System.getProperty("File.basedir");
        if (base == null || base.length() == 0) {
            base = "/";
        }
        for (int slash = base.indexOf('/', 1); slash > 0; slash = base.indexOf('/', slash + 1)) {
            String folder = base.substring(0, slash);
            if (NativeFile.typeOf(folder) == -1) {
                try {
                    NativeFile.mkdir(folder);
                } catch (IOException e) {
                    break;
                }
            }
        }
        return base + storageName;
    }

    /**
     * The storage name of the suite with that vendor and name in the suite database, or
     * null.
     */
    public static String suiteStorageId(String vendor, String name) {
        SelectorEntry suite = SelectorStream.findSuiteByVendorName(vendor, name);
        return suite == null ? null : suite.root;
    }

    public static String currentSuiteAttribute(String key) {
        return null;
    }

    /** Unknown (-1): no permission settings are kept yet. */
    public static int permissionStatus(String permission) {
        return -1;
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
