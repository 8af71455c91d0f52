package com.vorx.ams.registry;

import com.vorx.io.NativeFile;
import java.io.IOException;
import java.util.Vector;
import javax.microedition.lcdui.Image;

/**
 * One node of the suite database: a folder, an installed suite, one of a suite's MIDlets or
 * a command entry. The tree (SelectorStream) owns every field.
 */
public final class SelectorEntry {
    public static final int MIDLET = 0;
    public static final int SUITE = 1;
    public static final int FOLDER = 2;
    public static final int GCD = 3;
    public static final int COMMAND = 4;

    /** The kind names of the database file, by kind. */
    static final String[] KIND_NAMES = {"midlet", "suite", "folder", "gcd", "command"};

    public SelectorEntry parent;
    public SelectorEntry firstChild;
    public SelectorEntry next;
    public SelectorEntry previous;
    public int kind;
    public int nameId;
    public String name;
    /** Suite: the name it was installed under; command: its value. */
    public String realName;
    public String vendor;
    /** Suite: its storage name ("s" + number + "_"). */
    public String root;
    public int childCount;
    /** MIDlet: its 1-based position in its suite. */
    public int index;
    public String icon;
    public Image iconImage;
    public int iconState;
    public long installTime;
    public byte skip;
    public String className;
    public boolean preinstalled;
    public boolean linkedIn;
    public String permissions;
    public String fgPermissions;
    public String domain;
    public boolean removable = true;
    public boolean modifiable = true;
    public boolean modifiableContent = true;
    public boolean hidden;
    public String rootKeyHash;
    public String rootCertHash;
    public String signingInfo;
    public String suiteId;
    public String version;
    /** Set by the manager after a launch was refused; not stored. */
    public boolean notRunnable;

    public SelectorEntry(int kind, String name) {
        this.kind = kind;
        this.name = name;
    }

    /** The top entry of this entry's tree. */
    public SelectorEntry root() {
        SelectorEntry top = this;
        while (top.parent != null) {
            top = top.parent;
        }
        return top;
    }

    /** The suite's MIDlet (or a folder's child) at a 1-based position, or null. */
    public SelectorEntry childAt(int position) {
        SelectorEntry child = firstChild;
        for (int i = 1; child != null && i < position; i++) {
            child = child.next;
        }
        return position < 1 ? null : child;
    }

    /**
     * Bytes of every file of the suite: the files directly in the base directory whose names
     * begin with its storage name. Files that cannot be measured are left out.
     */
    public int storageSize() {
        if (root == null) {
            return 0;
        }
        String prefix = AmsStorage.suiteDirectory(this);
        Vector files = AmsStorage.list(prefix);
        int size = 0;
        for (int i = 0; i < files.size(); i++) {
            String path = (String) files.elementAt(i);
            if (path.indexOf('/', prefix.length()) >= 0) {
                continue;
            }
            try {
                size += NativeFile.sizeOf(path);
            } catch (IOException e) {
                // not measured
            }
        }
        return size;
    }

    public String toString() {
        return KIND_NAMES[kind] + " " + name;
    }
}
