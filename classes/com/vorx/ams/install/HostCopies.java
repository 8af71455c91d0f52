package com.vorx.ams.install;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.registry.SuiteInfo;
import java.util.Vector;

/**
 * The host files the command line copied for one install, each install's in a folder of its
 * own ("file:////Host/1/game.jad"): they go when the install fails and when no suite is
 * installed from there any more (removed, or updated from elsewhere). Sources elsewhere,
 * and host copies from before each install had its folder, are never touched.
 */
final class HostCopies {
    private static final String URL = "file:///" + HostFolder.HOST_COPIES_FOLDER;

    private HostCopies() {
    }

    /** The install's folder ("/Host/1/") when url names a host copy, else null. */
    static String folderOf(String url) {
        if (url == null || !url.startsWith(URL)) {
            return null;
        }
        int slash = url.indexOf('/', URL.length());
        if (slash == URL.length()) {
            return null;
        }
        for (int i = URL.length(); i < slash; i++) {
            if (url.charAt(i) < '0' || url.charAt(i) > '9') {
                return null;
            }
        }
        return HostFolder.HOST_COPIES_FOLDER + url.substring(URL.length(), slash + 1);
    }

    /** Deletes the host copies url was installed from unless an installed suite still uses them. */
    static void discard(String url) {
        String folder = folderOf(url);
        if (folder == null) {
            return;
        }
        Vector suites = SelectorStream.listAllSuites();
        for (int i = 0; i < suites.size(); i++) {
            SelectorEntry suite = (SelectorEntry) suites.elementAt(i);
            if (folder.equals(folderOf(new SuiteInfo(suite, null).getJadUrl()))) {
                return;
            }
        }
        AmsStorage.deleteTree(folder, false);
        AmsStorage.delete(folder.substring(0, folder.length() - 1));
    }
}
