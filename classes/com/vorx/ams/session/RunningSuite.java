package com.vorx.ams.session;

import com.vorx.ams.Main;
import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.registry.SuiteInfo;
import java.util.Hashtable;

/**
 * The suite a session runs and the questions the rest of the system asks about it: its
 * storage, its attributes, whether it is signed. Outside a session (test programs that make
 * MIDlets themselves) the running suite is the built-in "runclass_" record unless setSuite
 * names one.
 */
final class RunningSuite {
    /** The suite of the session, or null between sessions. */
    static SuiteInfo current;
    /** The storage name of the session's suite, or null before the first session. */
    static String storageName;
    /** Outside a session: the running suite's storage path, made on first use. */
    private static String storageId;
    /** Outside a session: storage paths by vendor and name. */
    private static final Hashtable suites = new Hashtable(4);

    private RunningSuite() {
    }

    /** Whether the session runs the manager's built-in record. */
    static boolean isManagerSession() {
        SuiteInfo suite = current;
        return suite != null && suite.storageName == Main.BUILT_IN_MANAGER;
    }

    /** The running suite's storage path: the base directory and its storage name. */
    static String storageId() {
        synchronized (Scheduler.lock) {
            if (current != null) {
                return current.storagePath;
            }
            if (storageId == null) {
                storageId = AmsStorage.path(Main.BUILT_IN_CLASS);
            }
            return storageId;
        }
    }

    /** The storage path of the suite with that vendor and name, or null when there is none. */
    static String directory(String vendor, String name) {
        synchronized (Scheduler.lock) {
            String path = (String) suites.get(vendor + '\n' + name);
            if (path != null) {
                return path;
            }
        }
        String storageName = storageNameOf(vendor, name);
        return storageName == null ? null : AmsStorage.path(storageName);
    }

    /**
     * Outside a session: makes a suite with that vendor, name and storage name known, and
     * with running true the running suite; answers its storage path.
     */
    static String set(String vendor, String name, String storageName, boolean running) {
        synchronized (Scheduler.lock) {
            String path = AmsStorage.path(storageName);
            suites.put(vendor + '\n' + name, path);
            if (running) {
                storageId = path;
            }
            return path;
        }
    }

    /**
     * The storage name of the running suite when its vendor and name are these, else that
     * of the suite database's entry with them, or null.
     */
    static String storageNameOf(String vendor, String name) {
        SuiteInfo suite = current;
        if (suite != null && vendor != null && name != null
                && vendor.equals(suite.getAttribute("MIDlet-Vendor"))
                && name.equals(suite.getAttribute("MIDlet-Name"))) {
            return suite.storageName;
        }
        SelectorEntry entry = SelectorStream.findSuiteByVendorName(vendor, name);
        return entry == null ? null : entry.root;
    }

    /** The running suite's attribute, or null. */
    static String attribute(String key) {
        SuiteInfo suite = current;
        return suite == null ? null : suite.getAttribute(key);
    }

    /** The running suite record's signed answer; false without a suite. */
    static boolean signedFlag() {
        SuiteInfo suite = current;
        return suite != null && suite.isSigned();
    }

    /** Whether the running suite is signed, its protection domain made first. */
    static boolean signed() {
        SuiteInfo suite = current;
        if (suite == null) {
            return false;
        }
        suite.getPermissions();
        return suite.isSigned();
    }
}
