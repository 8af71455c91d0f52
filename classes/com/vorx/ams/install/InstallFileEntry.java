package com.vorx.ams.install;

import com.vorx.ams.registry.AmsStorage;

/** A file that can be installed from the device's storage: a JAD or a JAR. */
public final class InstallFileEntry {
    public final String path;
    public final String extension;
    /** The file name with its extension. */
    public final String leafName;
    /** The file's folder, ending with "/". */
    public final String folder;
    public final boolean isJad;
    /** The file name without its extension. */
    public final String displayName;

    public InstallFileEntry(String path) {
        this.path = path;
        leafName = AmsStorage.leafOf(path);
        extension = AmsStorage.extensionOf(leafName);
        String dir = AmsStorage.dirOf(path);
        folder = dir.endsWith("/") ? dir : dir + "/";
        isJad = extension.toLowerCase().equals(".jad");
        displayName = AmsStorage.stripExtension(leafName);
    }
}
