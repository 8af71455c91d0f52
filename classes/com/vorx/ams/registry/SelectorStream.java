package com.vorx.ams.registry;

import com.vorx.ams.CommandOutput;
import com.vorx.ams.Localizer;
import com.vorx.ams.session.Scheduler;
import com.vorx.io.StreamEnd;
import com.vorx.util.WriteUtf;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.EOFException;
import java.io.IOException;
import java.util.Vector;

/**
 * The suite database: the tree of folders, suites, their MIDlets and command entries under
 * one root folder, kept in memory and written whole to "selector.utf" in the base directory
 * after every change.
 *
 * The file is text written with writeUTF: records end at an unescaped newline, fields are
 * "key=value" separated by unescaped commas, and a backslash before a newline continues the
 * record. Values are trimmed, so they escape what would be lost: a backslash before a
 * backslash or a comma stands for it, a backslash and 'n' for a line feed, a backslash, 'u'
 * and four hexadecimal digits for any other control character and for a blank at either
 * end of a value; so every value comes back as it was written. Databases written before these escapes
 * existed hold the line feeds of names as they stand: a line that does not begin with
 * "key=" continues the line before it. A record that cannot be read is reported on the
 * standard error by its name and left out (a suite without storage name) or kept as far
 * as it was read; the records after it are read all the same. A database whose text passes
 * the 65535 bytes one writeUTF string can hold is written as several strings one after the
 * other, which the reader joins, so no suite is ever dropped for size. A write goes to
 * "selector.wrt" first and is then renamed over "selector.utf"; a failed write is reported
 * to the caller, which must not report success.
 */
public final class SelectorStream {
    static final String FILE = "selector.utf";
    static final String TEMPORARY = "selector.wrt";
    private static final String SEPARATOR = ", \\\n\t";

    /** The database lock; taken before the scheduler lock. */
    public static final Object lock = new Object();
    private static SelectorEntry rootFolder;
    /** The number of the next storage name. */
    public static int nextroot;
    /** Whether the test runner's entry is offered (a test setting). */
    public static boolean enabletckrunner;

    // The reader's state.
    private SelectorEntry current;
    private SelectorEntry parent;
    private SelectorEntry lastChild;
    private int declaredCount;

    private SelectorStream(SelectorEntry parent) {
        this.parent = parent;
    }

    /** The root folder; the database is loaded on first use. */
    public static SelectorEntry rootFolder() {
        if (rootFolder == null) {
            load();
        }
        return rootFolder;
    }

    /** A new root folder named with its localised text. */
    static SelectorEntry newRootFolder() {
        SelectorEntry root = new SelectorEntry(SelectorEntry.FOLDER, Localizer.amsTextNoArgs(260));
        root.removable = false;
        return root;
    }

    /**
     * Makes the root folder and reads the database into it. An interrupted write is completed
     * first; a database that cannot be read keeps the entries read before the fault.
     */
    public static void load() {
        rootFolder = newRootFolder();
        nextroot = 0;
        enabletckrunner = false;
        String file = AmsStorage.path(FILE);
        String temporary = AmsStorage.path(TEMPORARY);
        if (AmsStorage.exists(temporary)) {
            if (AmsStorage.exists(file)) {
                AmsStorage.delete(temporary);
            } else {
                try {
                    AmsStorage.rename(temporary, file);
                } catch (IOException e) {
                    // read below what there is
                }
            }
        }
        if (!AmsStorage.exists(file)) {
            return;
        }
        DataInputStream in = null;
        try {
            in = AmsStorage.openDataInput(file);
            nextroot = -1;
            parse(readText(in), rootFolder);
        } catch (IOException e) {
            report("the file could not be read to its end (" + e + ")");
        } finally {
            AmsStorage.closeInput(in);
        }
    }

    /** The strings of the file joined: one for every database that fits in one. */
    static String readText(DataInputStream in) throws IOException {
        String text = in.readUTF();
        StringBuffer more = null;
        while (!StreamEnd.reached(in)) {
            String part;
            try {
                part = in.readUTF();
            } catch (EOFException e) {
                break;
            }
            if (more == null) {
                more = new StringBuffer(text);
            }
            more.append(part);
        }
        return more == null ? text : more.toString();
    }

    /**
     * Reads database text into the tree under root. A record that cannot be read is
     * reported and skipped or kept as far as it was read; the records after it are read.
     */
    public static void parse(String text, SelectorEntry root) {
        SelectorStream reader = new SelectorStream(root);
        StringBuffer field = new StringBuffer();
        // The part of the field that escapes made: trimming never takes from it.
        int escapedFrom = -1;
        int escapedTo = 0;
        int length = text.length();
        for (int i = 0; i < length; i++) {
            char c = text.charAt(i);
            if (c == '\r' || c == 0x1a) {
                continue;
            }
            if (c == '\\' && i + 1 < length) {
                char escaped = text.charAt(++i);
                if (escaped == '\n') {
                    continue;
                }
                if (escaped == 'n') {
                    escaped = '\n';
                } else if (escaped == 'u' && i + 4 < length && isHex(text, i + 1, 4)) {
                    escaped = (char) Integer.parseInt(text.substring(i + 1, i + 5), 16);
                    i += 4;
                }
                if (escapedFrom < 0) {
                    escapedFrom = field.length();
                }
                field.append(escaped);
                escapedTo = field.length();
            } else if (c == ',' || c == '\n' && startsRecord(text, i + 1)) {
                reader.parseField(field.toString(), escapedFrom, escapedTo);
                // A new buffer: the strings made from the old one may share its array, which a
                // long name made large.
                field = new StringBuffer();
                escapedFrom = -1;
                escapedTo = 0;
                if (c == '\n') {
                    reader.current = null;
                }
            } else if (c == '\n') {
                // a line feed of a value, written unescaped by an older version
                if (escapedFrom < 0) {
                    escapedFrom = field.length();
                }
                field.append(c);
                escapedTo = field.length();
            } else {
                field.append(c);
            }
        }
        if (field.length() > 0) {
            reader.parseField(field.toString(), escapedFrom, escapedTo);
        }
        if (reader.parent.kind == SelectorEntry.SUITE) {
            reader.endSuite();
        }
    }

    private static boolean isHex(String text, int from, int count) {
        for (int i = from; i < from + count; i++) {
            if (Character.digit(text.charAt(i), 16) < 0) {
                return false;
            }
        }
        return true;
    }

    /**
     * Whether a new record begins at index, after an unescaped newline: its first field has a
     * '=', or the line is blank. Otherwise the newline belongs to the value before it.
     */
    private static boolean startsRecord(String text, int index) {
        boolean blank = true;
        for (int i = index; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '=' || c == '\n') {
                return c == '=' || blank;
            }
            if (c == ',') {
                return false;
            }
            if (c == '\\') {
                i++;
            }
            if (c > ' ') {
                blank = false;
            }
        }
        return blank;
    }

    /** One field, trimmed outside the part escapes made (escapedFrom -1: none). */
    private void parseField(String text, int escapedFrom, int escapedTo) {
        int equals = text.indexOf('=');
        if (equals < 0 || escapedFrom >= 0 && equals > escapedFrom) {
            if (current == null && text.trim().length() == 0) {
                return;
            }
            skipRecord("a field without a key: " + text);
            return;
        }
        String key = text.substring(0, equals).trim();
        int start = equals + 1;
        int end = text.length();
        while (start < end && text.charAt(start) <= ' ' && (escapedFrom < 0 || start < escapedFrom)) {
            start++;
        }
        while (end > start && text.charAt(end - 1) <= ' ' && end > escapedTo) {
            end--;
        }
        String value = text.substring(start, end);
        try {
            if (current == null) {
                parseTag(key, value);
            } else {
                parseKey(key, value);
            }
        } catch (NumberFormatException e) {
            skipRecord("the number of " + key + " is " + value);
        }
    }

    /** Reports the record being read and skips the rest of it. */
    private void skipRecord(String why) {
        report((current == null || current.name == null ? "a record" : describe(current))
                + " could not be read to its end (" + why + ")");
        current = new SelectorEntry(SelectorEntry.MIDLET, null);
    }

    private static String describe(SelectorEntry entry) {
        return SelectorEntry.KIND_NAMES[entry.kind] + " \"" + entry.name + "\"";
    }

    private static void report(String what) {
        CommandOutput.error("Suite database: " + what);
    }

    /** The first field of a record: what the record is. */
    private void parseTag(String tag, String value) {
        if (tag.equals("nextroot")) {
            nextroot = Integer.parseInt(value);
            return;
        }
        if (tag.equals("enabletckrunner")) {
            enabletckrunner = value.equals("Y");
            return;
        }
        if (tag.equals("midlet")) {
            if (parent.kind != SelectorEntry.SUITE) {
                illegalTag(tag);
                return;
            }
            SelectorEntry midlet = newChild(SelectorEntry.MIDLET, value);
            midlet.index = parent.childCount;
            lastChild = midlet;
            return;
        }
        if (parent.kind == SelectorEntry.SUITE) {
            endSuite();
        }
        if (tag.equals("endfolder")) {
            if (parent.kind != SelectorEntry.FOLDER || parent.parent == null) {
                illegalTag(tag);
                return;
            }
            lastChild = parent;
            parent = parent.parent;
        } else if (tag.equals("folder") || tag.equals("suite")) {
            SelectorEntry entry = newChild(tag.equals("folder") ? SelectorEntry.FOLDER
                    : SelectorEntry.SUITE, value);
            if (entry.kind == SelectorEntry.SUITE) {
                entry.realName = value;
                declaredCount = -1;
            }
            parent = entry;
            lastChild = null;
        } else if (tag.equals("command")) {
            SelectorEntry entry = newChild(SelectorEntry.COMMAND, value);
            entry.realName = value;
            lastChild = entry;
        } else {
            illegalTag(tag);
        }
    }

    /** A new entry linked after the last child of the current parent; it becomes current. */
    private SelectorEntry newChild(int kind, String name) {
        SelectorEntry entry = new SelectorEntry(kind, name);
        entry.parent = parent;
        if (lastChild == null) {
            entry.next = parent.firstChild;
            if (entry.next != null) {
                entry.next.previous = entry;
            }
            parent.firstChild = entry;
        } else {
            entry.previous = lastChild;
            entry.next = lastChild.next;
            if (entry.next != null) {
                entry.next.previous = entry;
            }
            lastChild.next = entry;
        }
        parent.childCount++;
        current = entry;
        return entry;
    }

    // The keys of a record's further fields: the first eight of every entry, "class" of any
    // but a suite's, the rest of a suite's. A key is found by its place here.
    private static final String[] KEYS = {
        "icon", "i18n-name", "hidden", "linked-in", "removable", "preinstalled", "modifiable",
        "modifiableContent", "class", "root", "num", "permissions", "fg_permissions", "domain",
        "rootKeyHash", "rootCertHash", "signingInfo", "real-name", "vendor", "install_time",
        "suiteId", "version", "network",
    };
    private static final int ICON = 0;
    private static final int I18N_NAME = 1;
    private static final int HIDDEN = 2;
    private static final int LINKED_IN = 3;
    private static final int REMOVABLE = 4;
    private static final int PREINSTALLED = 5;
    private static final int MODIFIABLE = 6;
    private static final int MODIFIABLE_CONTENT = 7;
    private static final int CLASS = 8;
    private static final int ROOT = 9;
    private static final int NUM = 10;
    private static final int PERMISSIONS = 11;
    private static final int FG_PERMISSIONS = 12;
    private static final int DOMAIN = 13;
    private static final int ROOT_KEY_HASH = 14;
    private static final int ROOT_CERT_HASH = 15;
    private static final int SIGNING_INFO = 16;
    private static final int REAL_NAME = 17;
    private static final int VENDOR = 18;
    private static final int INSTALL_TIME = 19;
    private static final int SUITE_ID = 20;
    private static final int VERSION = 21;
    private static final int NETWORK = 22;

    /** The place of key in KEYS; -1 when it is none of them. */
    private static int keyIndex(String key) {
        for (int i = 0; i < KEYS.length; i++) {
            if (KEYS[i].equals(key)) {
                return i;
            }
        }
        return -1;
    }

    /** A further field of the current entry's record. */
    private void parseKey(String key, String value) {
        SelectorEntry e = current;
        boolean yes = value.equals("Y");
        int k = keyIndex(key);
        switch (k) {
            case ICON:
                e.icon = value;
                e.iconState = 1;
                break;
            case I18N_NAME:
                e.nameId = Integer.parseInt(value);
                e.name = Localizer.selectorText(e.nameId);
                break;
            case HIDDEN:
                e.hidden = yes;
                break;
            case LINKED_IN:
                e.linkedIn = yes;
                break;
            case REMOVABLE:
                e.removable = yes;
                break;
            case PREINSTALLED:
                e.preinstalled = yes;
                break;
            case MODIFIABLE:
                e.modifiable = yes;
                break;
            case MODIFIABLE_CONTENT:
                e.modifiableContent = yes;
                break;
            default:
                if (e.kind == SelectorEntry.SUITE || e.kind == SelectorEntry.GCD) {
                    parseSuiteKey(e, k, key, value);
                } else if (k == CLASS) {
                    e.className = value;
                } else {
                    illegalTag(key);
                }
        }
    }

    /** A further field of a suite's record, k its place in KEYS. */
    private void parseSuiteKey(SelectorEntry e, int k, String key, String value) {
        switch (k) {
            case ROOT:
                e.root = value;
                break;
            case NUM:
                declaredCount = Integer.parseInt(value);
                break;
            case PERMISSIONS:
                e.permissions = value;
                break;
            case FG_PERMISSIONS:
                e.fgPermissions = value;
                break;
            case DOMAIN:
                e.domain = value;
                break;
            case ROOT_KEY_HASH:
                e.rootKeyHash = value;
                break;
            case ROOT_CERT_HASH:
                e.rootCertHash = value;
                break;
            case SIGNING_INFO:
                e.signingInfo = value;
                break;
            case REAL_NAME:
                e.realName = value;
                break;
            case VENDOR:
                e.vendor = value;
                break;
            case INSTALL_TIME:
                try {
                    e.installTime = Long.parseLong(value);
                } catch (NumberFormatException ignored) {
                    // the time stays unknown
                }
                break;
            case SUITE_ID:
                e.suiteId = value;
                break;
            case VERSION:
                e.version = value;
                break;
            case NETWORK:
                break;
            default:
                illegalTag(key);
        }
    }

    /** A tag or key this reader does not know: the rest of its record goes into a loose entry. */
    private void illegalTag(String key) {
        System.out.println("WARNING ams.SelectorStream.parseField: Illegal Tag " + key
                + "\n    selector.utf might have been written with a "
                + "different combination of ifdefs");
        current = new SelectorEntry(SelectorEntry.MIDLET, null);
    }

    /**
     * Ends the suite being read: one without a storage name cannot be used and is left out,
     * one short of or beyond the MIDlets its record declared keeps those read; both are
     * reported. Its folder is read on.
     */
    private void endSuite() {
        SelectorEntry suite = parent;
        parent = suite.parent;
        lastChild = suite;
        if (suite.root == null) {
            report(describe(suite) + " has no storage name and is left out");
            lastChild = suite.previous;
            remove(suite);
        } else if (declaredCount != suite.childCount) {
            report(describe(suite) + " (" + suite.root + ") declares " + declaredCount
                    + " MIDlets and has " + suite.childCount);
        }
    }

    /**
     * Writes the database that holds entry. A tree under another top entry is written into
     * that entry's storage, after the main database. IOException when the file could not
     * be written: the old file then stays as it was.
     */
    public static void write(SelectorEntry entry) throws IOException {
        synchronized (lock) {
            SelectorEntry top = entry.root();
            boolean main = top == rootFolder;
            if (!main) {
                write(rootFolder());
            }
            String text = format(top, main);
            String prefix = main ? "" : (top.root == null ? "" : top.root);
            synchronized (Scheduler.lock) {
                writeFile(AmsStorage.path(prefix + TEMPORARY), AmsStorage.path(prefix + FILE),
                        text);
            }
        }
    }

    private static void writeFile(String temporary, String file, String text) throws IOException {
        DataOutputStream out = AmsStorage.openDataOutput(temporary);
        try {
            writeText(out, text);
            out.close();
            out = null;
        } finally {
            if (out != null) {
                AmsStorage.closeOutput(out);
                AmsStorage.delete(temporary);
            }
        }
        AmsStorage.rename(temporary, file);
    }

    /** The text as writeUTF strings of at most 65535 encoded bytes each. */
    static void writeText(DataOutputStream out, String text) throws IOException {
        int start = 0;
        int bytes = 0;
        int length = text.length();
        for (int i = 0; i < length; i++) {
            char c = text.charAt(i);
            int size = WriteUtf.bytesOf(c);
            if (bytes + size > WriteUtf.MAX_BYTES) {
                out.writeUTF(text.substring(start, i));
                start = i;
                bytes = 0;
            }
            bytes += size;
        }
        out.writeUTF(text.substring(start));
    }

    /** The database text of the children of top, with the header lines when asked. */
    public static String format(SelectorEntry top, boolean header) {
        StringBuffer text = new StringBuffer(1024);
        if (header) {
            text.append("nextroot=").append(nextroot).append('\n');
            if (enabletckrunner) {
                text.append("enabletckrunner=Y\n");
            }
        }
        for (SelectorEntry child = top.firstChild; child != null; child = child.next) {
            formatEntry(text, child);
        }
        return text.toString();
    }

    private static void formatEntry(StringBuffer text, SelectorEntry e) {
        text.append(SelectorEntry.KIND_NAMES[e.kind]).append('=');
        escape(text, e.name);
        if (e.icon != null) {
            field(text, "icon", e.icon);
        }
        if (e.nameId != 0) {
            field(text, "i18n-name", String.valueOf(e.nameId));
        }
        if (e.hidden) {
            field(text, "hidden", "Y");
        }
        if (e.linkedIn) {
            field(text, "linked-in", "Y");
        }
        switch (e.kind) {
            case SelectorEntry.FOLDER:
                flag(text, "modifiable", e.modifiable);
                flag(text, "removable", e.removable);
                flag(text, "modifiableContent", e.modifiableContent);
                text.append('\n');
                for (SelectorEntry child = e.firstChild; child != null; child = child.next) {
                    formatEntry(text, child);
                }
                text.append("endfolder=\n");
                return;
            case SelectorEntry.COMMAND:
                text.append('\n');
                return;
            case SelectorEntry.SUITE:
                formatSuite(text, e);
                return;
            default:
                if (e.className != null) {
                    field(text, "class", e.className);
                }
                text.append('\n');
        }
    }

    private static void formatSuite(StringBuffer text, SelectorEntry e) {
        if (e.realName != null && !e.realName.equals(e.name)) {
            field(text, "real-name", e.realName);
        }
        field(text, "vendor", e.vendor);
        field(text, "root", e.root);
        field(text, "num", String.valueOf(e.childCount));
        flag(text, "preinstalled", e.preinstalled);
        if (e.domain != null) {
            field(text, "domain", e.domain);
        }
        flag(text, "removable", e.removable);
        optional(text, "rootKeyHash", e.rootKeyHash);
        optional(text, "rootCertHash", e.rootCertHash);
        optional(text, "signingInfo", e.signingInfo);
        optional(text, "permissions", e.permissions);
        optional(text, "fg_permissions", e.fgPermissions);
        field(text, "install_time", String.valueOf(e.installTime));
        optional(text, "suiteId", e.suiteId);
        optional(text, "version", e.version);
        text.append('\n');
        for (SelectorEntry midlet = e.firstChild; midlet != null; midlet = midlet.next) {
            formatEntry(text, midlet);
        }
    }

    private static void field(StringBuffer text, String key, String value) {
        text.append(SEPARATOR).append(key).append('=');
        escape(text, value);
    }

    private static void optional(StringBuffer text, String key, String value) {
        if (value != null) {
            field(text, key, value);
        }
    }

    private static void flag(StringBuffer text, String key, boolean value) {
        field(text, key, value ? "Y" : "N");
    }

    /**
     * The value in the text form, which gives it back as it is: a blank at either end is
     * escaped, since the reader trims what escapes did not make (the unsigned domain
     * "tckma    " must not come back as "tckma", the MIDP 1.0 suites' domain).
     */
    private static void escape(StringBuffer text, String value) {
        if (value == null) {
            return;
        }
        int last = value.length() - 1;
        for (int i = 0; i <= last; i++) {
            char c = value.charAt(i);
            if (c == '\\' || c == ',') {
                text.append('\\').append(c);
            } else if (c == '\n') {
                text.append("\\n");
            } else if (c < ' ' || c == ' ' && (i == 0 || i == last)) {
                String hex = Integer.toHexString(c);
                text.append("\\u0000".substring(0, 6 - hex.length())).append(hex);
            } else {
                text.append(c);
            }
        }
    }

    // Changes of the tree.

    /** Links entry as the last child of parent. */
    public static void append(SelectorEntry entry, SelectorEntry parent) {
        synchronized (lock) {
            entry.parent = parent;
            entry.next = null;
            SelectorEntry last = parent.firstChild;
            if (last == null) {
                parent.firstChild = entry;
                entry.previous = null;
            } else {
                while (last.next != null) {
                    last = last.next;
                }
                last.next = entry;
                entry.previous = last;
            }
            parent.childCount++;
        }
    }

    /** Unlinks entry from its parent and siblings; its own parent link stays. */
    public static void remove(SelectorEntry entry) {
        synchronized (lock) {
            SelectorEntry parent = entry.parent;
            if (entry.previous != null) {
                entry.previous.next = entry.next;
            } else if (parent != null && parent.firstChild == entry) {
                parent.firstChild = entry.next;
            }
            if (entry.next != null) {
                entry.next.previous = entry.previous;
            }
            entry.next = null;
            entry.previous = null;
            if (parent != null) {
                parent.childCount--;
            }
        }
    }

    // Storage names.

    /** A new suite's storage name; the counter moves on. */
    public static String newStorageName() {
        return storageName(nextroot++);
    }

    public static String storageName(int n) {
        return "s" + n + "_";
    }

    /** The number between the first and the last character of a storage name. */
    public static int storageNumber(String storageName) {
        return Integer.parseInt(storageName.substring(1, storageName.length() - 1));
    }

    // Look-ups.

    public static SelectorEntry findSuite(String storageName) {
        return findSuiteIn(rootFolder(), storageName, false);
    }

    public static SelectorEntry findOrCreateSuite(String storageName, boolean create) {
        return findSuiteIn(rootFolder(), storageName, create);
    }

    /**
     * The suite with that storage name below entry (folders searched where they stand); with
     * create and none found, a new suite with only that storage name, linked last.
     */
    public static SelectorEntry findSuiteIn(SelectorEntry entry, String storageName,
            boolean create) {
        SelectorEntry found = searchSuite(entry, storageName);
        if (found == null && create) {
            found = new SelectorEntry(SelectorEntry.SUITE, null);
            found.root = storageName;
            append(found, entry);
        }
        return found;
    }

    private static SelectorEntry searchSuite(SelectorEntry entry, String storageName) {
        for (SelectorEntry child = entry.firstChild; child != null; child = child.next) {
            if (child.kind == SelectorEntry.FOLDER) {
                SelectorEntry found = searchSuite(child, storageName);
                if (found != null) {
                    return found;
                }
            } else if (storageName.equals(child.root)) {
                return child;
            }
        }
        return null;
    }

    /** The first suite in tree order, hidden ones included, with that vendor and real name. */
    public static SelectorEntry findSuiteByVendorName(String vendor, String name) {
        Vector suites = listAllSuites();
        for (int i = 0; i < suites.size(); i++) {
            SelectorEntry suite = (SelectorEntry) suites.elementAt(i);
            if (vendor != null && vendor.equals(suite.vendor) && name != null
                    && name.equals(suite.realName)) {
                return suite;
            }
        }
        return null;
    }

    public static SelectorEntry findFolder(String name) {
        Vector folders = listAllFolders();
        for (int i = 0; i < folders.size(); i++) {
            SelectorEntry folder = (SelectorEntry) folders.elementAt(i);
            if (name.equals(folder.name)) {
                return folder;
            }
        }
        return null;
    }

    public static SelectorEntry findFolderById(int nameId) {
        Vector folders = listAllFolders();
        for (int i = 0; i < folders.size(); i++) {
            SelectorEntry folder = (SelectorEntry) folders.elementAt(i);
            if (folder.nameId == nameId) {
                return folder;
            }
        }
        return null;
    }

    /** The first child with that name; the first child for a null name. */
    public static SelectorEntry findChild(SelectorEntry entry, String name) {
        SelectorEntry child = entry.firstChild;
        while (child != null && name != null && !name.equals(child.name)) {
            child = child.next;
        }
        return child;
    }

    public static SelectorEntry childAt(SelectorEntry entry, int position) {
        return entry.childAt(position);
    }

    /** The first child whose class name is className. */
    public static SelectorEntry findChildByField(SelectorEntry entry, String className) {
        SelectorEntry child = entry.firstChild;
        while (child != null && !className.equals(child.className)) {
            child = child.next;
        }
        return child;
    }

    // Lists, in depth-first order.

    /** The visible suites below folder (the root folder when null). */
    public static Vector listSuites(SelectorEntry folder) {
        Vector list = new Vector(10);
        collect(folder == null ? rootFolder() : folder, SelectorEntry.SUITE, false, list);
        return list;
    }

    public static Vector listAllSuites() {
        Vector list = new Vector(10);
        collect(rootFolder(), SelectorEntry.SUITE, true, list);
        return list;
    }

    /** The visible folders below folder, preceded by folder itself when it is a top entry. */
    public static Vector listFolders(SelectorEntry folder) {
        SelectorEntry from = folder == null ? rootFolder() : folder;
        Vector list = new Vector(10);
        if (from.parent == null) {
            list.addElement(from);
        }
        collect(from, SelectorEntry.FOLDER, false, list);
        return list;
    }

    public static Vector listAllFolders() {
        Vector list = new Vector(10);
        list.addElement(rootFolder());
        collect(rootFolder(), SelectorEntry.FOLDER, true, list);
        return list;
    }

    private static void collect(SelectorEntry entry, int kind, boolean hiddenToo, Vector list) {
        for (SelectorEntry child = entry.firstChild; child != null; child = child.next) {
            if (child.hidden && !hiddenToo) {
                continue;
            }
            if (child.kind == kind) {
                list.addElement(child);
            }
            if (child.kind == SelectorEntry.FOLDER) {
                collect(child, kind, hiddenToo, list);
            }
        }
    }

}
