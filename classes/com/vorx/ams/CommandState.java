package com.vorx.ams;

import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.session.Scheduler;
import com.vorx.util.WriteUtf;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.util.Vector;

/**
 * What the application manager is to do: the command of this class side, the one for the
 * next, and their arguments. It is made from the command line, or from the blob an earlier
 * class side left behind, in which the "next" values become the current ones. Credentials,
 * the hidden flag, the preinstall folder and the rename source never travel in the blob.
 */
public final class CommandState {
    public static final int IDLE = 1;
    public static final int LIST = 2;
    public static final int STORAGE_NAMES = 3;
    public static final int RENAME = 4;
    public static final int INSTALL = 5;
    public static final int REMOVE = 6;
    public static final int SELECT = 7;
    public static final int INSTALL_RUN = 8;
    public static final int GINSTALL = 9;
    public static final int LOCAL_INSTALL = 10;
    public static final int PREINSTALL = 11;
    public static final int MANAGER = 12;
    public static final int RUN = 13;
    public static final int RUN_CLASS = 14;
    public static final int CHOOSE_MIDLET = 15;
    public static final int TRANSIENT = 19;

    public int result;
    public int command = MANAGER;
    public int nextCommand;
    public boolean force;
    public String url;
    public String userName;
    public String password;
    public String originalJadUrl;
    public boolean hidden;
    public String suite;
    /** The suite as "-suiteName" and "-vendor" named it, for a reason that finds none. */
    private String suiteAsked;
    public boolean removeAfterRun;
    private boolean reserved;
    public String descriptor;
    public String midletName;
    public int midletNumber;
    public String midletClass;
    public boolean select;
    public boolean viewPreinstalled;
    public boolean taskToggle;
    public boolean manage;
    public String jarUrl;
    public String preinstallDir;
    public boolean dontDelete;
    public SelectorEntry folder;
    public int managerIndex;
    public String domain;
    public String testUrl;
    public boolean grantThisRun;
    public boolean grantNextRun;
    private String opaqueText;
    public boolean allowSpawn;
    private int opaqueNumber;
    public String renameSource;
    public boolean memInstall;
    public String message;
    public boolean memExec;
    /**
     * The install URL came from a suite's platformRequest: the user's yes named that server,
     * so the download follows no redirect to another one.
     */
    public boolean suiteRequest;
    /** Why the command line was refused (said already), or null. */
    public String refused;

    /**
     * Takes the command line's options; unknown ones are skipped. An option without its
     * argument is reported and makes the command 1 (do nothing, end); so does an argument
     * longer than one writeUTF string, in which the state carries it to the next class side.
     */
    public void parse(String[] args) {
        String suiteName = null;
        String vendor = null;
        boolean vendorGiven = false;
        boolean ginstallSeen = false;
        for (int i = 0; i < args.length; i++) {
            String option = args[i];
            if (takesArgument(option)) {
                if (i + 1 >= args.length) {
                    if (option.equals("-ginstall")) {
                        ginstallSeen = true;
                    }
                    missingArgument(option);
                    continue;
                }
                for (int k = 1; k <= CommandOptions.arguments(option) && i + k < args.length; k++) {
                    if (!WriteUtf.fits(args[i + k])) {
                        refuse("command line option " + option + " with an argument longer than "
                                + WriteUtf.MAX_BYTES + " bytes");
                        return;
                    }
                }
            }
            switch (CommandOptions.index(option)) {
                case CommandOptions.TRANSIENT:
                    command = TRANSIENT;
                    url = args[++i];
                    force = true;
                    removeAfterRun = true;
                    break;
                case CommandOptions.INSTALLRUN:
                    command = INSTALL_RUN;
                    url = args[++i];
                    break;
                case CommandOptions.ORIGINAL_JAD_URL:
                    originalJadUrl = args[++i];
                    break;
                case CommandOptions.JAR:
                    jarUrl = args[++i];
                    break;
                case CommandOptions.GINSTALL:
                    command = GINSTALL;
                    url = args[++i];
                    ginstallSeen = true;
                    break;
                case CommandOptions.GINSTALLRUN:
                    command = TRANSIENT;
                    url = args[++i];
                    break;
                case CommandOptions.SELECT:
                    command = SELECT;
                    select = true;
                    result = 1;
                    break;
                case CommandOptions.LINSTALL:
                    command = LOCAL_INSTALL;
                    jarUrl = args[++i];
                    break;
                case CommandOptions.DESCRIPTOR:
                    descriptor = args[++i];
                    break;
                case CommandOptions.INSTALL:
                    command = INSTALL;
                    url = args[++i];
                    break;
                case CommandOptions.USERNAME:
                    userName = args[++i];
                    break;
                case CommandOptions.PASSWORD:
                    password = args[++i];
                    break;
                case CommandOptions.PREINSTALL:
                    command = PREINSTALL;
                    String dir = args[++i];
                    preinstallDir = dir.startsWith("file:///") ? dir.substring(8) : dir;
                    break;
                case CommandOptions.DONTDELETE:
                    dontDelete = true;
                    break;
                case CommandOptions.FORCE:
                    force = true;
                    break;
                case CommandOptions.RUN:
                    command = RUN;
                    if (!args[i + 1].startsWith("-")) {
                        suite = args[++i];
                    }
                    break;
                case CommandOptions.SUITE_NAME:
                    suiteName = args[++i];
                    break;
                case CommandOptions.VENDOR:
                    vendor = args[++i];
                    vendorGiven = true;
                    break;
                case CommandOptions.MIDLET_NUM:
                    String number = args[++i];
                    if (isNumber(number)) {
                        midletNumber = Integer.parseInt(number);
                    }
                    break;
                case CommandOptions.VIEW_FOLDER:
                    String named = args[++i];
                    folder = isNumber(named) ? SelectorStream.findFolderById(Integer.parseInt(named))
                            : null;
                    if (folder == null) {
                        folder = SelectorStream.findFolder(named);
                    }
                    break;
                case CommandOptions.VIEW_PREINSTALLED:
                    viewPreinstalled = true;
                    break;
                case CommandOptions.REMOVE:
                    command = REMOVE;
                    suite = args[++i];
                    break;
                case CommandOptions.LIST:
                    command = LIST;
                    break;
                case CommandOptions.STORAGE_NAMES:
                    command = STORAGE_NAMES;
                    break;
                case CommandOptions.RENAME:
                    if (i + 2 >= args.length) {
                        missingArgument(option);
                        i = args.length;
                        continue;
                    }
                    command = RENAME;
                    renameSource = args[++i];
                    midletName = args[++i];
                    break;
                case CommandOptions.DOMAIN:
                    String forced = args[++i];
                    if (testSettings()) {
                        domain = forced;
                    } else {
                        System.out.println("-domain ignored: it is a test setting ("
                                + TEST_SETTINGS + "=on)");
                    }
                    break;
                case CommandOptions.MANAGE:
                    manage = true;
                    break;
                case CommandOptions.HIDDEN:
                    hidden = true;
                    break;
                case CommandOptions.IDLE:
                    command = IDLE;
                    nextCommand = IDLE;
                    break;
                case CommandOptions.MEM_INSTALL:
                    memInstall = true;
                    break;
                case CommandOptions.MEM_EXEC:
                    memExec = true;
                    break;
                default:
                    break;
            }
        }
        if (vendorGiven) {
            suite = Scheduler.suiteStorageId(vendor, suiteName);
            suiteAsked = (suiteName == null ? "no -suiteName" : "\"" + suiteName + "\"")
                    + " of vendor \"" + vendor + "\"";
        }
        if (preinstallDir != null && ginstallSeen) {
            command = PREINSTALL;
            nextCommand = GINSTALL;
        }
    }

    /** The suite the command names: its storage name, else what the command line asked for. */
    public String suiteNamed() {
        return suite != null || suiteAsked == null ? suite : suiteAsked;
    }

    /**
     * The setting that allows what only tests may do: "-domain", which forces a protection
     * domain on every suite. Off unless the property is "on".
     */
    public static final String TEST_SETTINGS = "Ams.test-settings";

    public static boolean testSettings() {
        return "on".equals(System.getProperty(TEST_SETTINGS));
    }

    private static boolean takesArgument(String option) {
        return CommandOptions.arguments(option) > 0;
    }

    private void refuse(String reason) {
        CommandOutput.error("Error: " + reason);
        refused = reason;
        result = -1;
        command = IDLE;
    }

    private void missingArgument(String option) {
        CommandOutput.error("Error: command line option " + option + " lacking mandatory argument");
        if (Main.state != null) {
            Main.state.result = -1;
        }
        result = -1;
        command = IDLE;
    }

    static boolean isNumber(String text) {
        if (text.length() == 0) {
            return false;
        }
        for (int i = 0; i < text.length(); i++) {
            if (text.charAt(i) < '0' || text.charAt(i) > '9') {
                return false;
            }
        }
        return text.length() < 10;
    }

    /**
     * The MIDlet of suite to run: by number, else by class, else by name, else the first;
     * null when there is no such MIDlet.
     */
    public SelectorEntry selectMidlet(SelectorEntry suiteEntry) {
        if (midletNumber > 0) {
            return suiteEntry.childAt(midletNumber);
        }
        if (midletClass != null) {
            return SelectorStream.findChildByField(suiteEntry, midletClass);
        }
        return SelectorStream.findChild(suiteEntry, midletName);
    }

    /** Writes the state for the next class side. */
    public void write(DataOutputStream out) throws IOException {
        out.writeInt(0);
        out.writeInt(result);
        out.writeInt(nextCommand);
        out.writeBoolean(force);
        writeOptional(out, url);
        writeOptional(out, originalJadUrl);
        writeOptional(out, suite);
        out.writeBoolean(removeAfterRun);
        out.writeBoolean(reserved);
        writeOptional(out, descriptor);
        writeOptional(out, midletName);
        out.writeInt(midletNumber);
        writeOptional(out, midletClass);
        out.writeBoolean(select);
        out.writeBoolean(viewPreinstalled);
        out.writeBoolean(taskToggle);
        out.writeBoolean(manage);
        writeOptional(out, jarUrl);
        writeFolder(out, folder);
        out.writeInt(managerIndex);
        writeOptional(out, domain);
        writeOptional(out, testUrl);
        out.writeBoolean(grantNextRun);
        writeOptional(out, opaqueText);
        out.writeBoolean(allowSpawn);
        out.writeInt(opaqueNumber);
        writeOptional(out, message);
        out.writeBoolean(memExec);
        out.writeBoolean(suiteRequest);
    }

    /** Reads what an earlier class side wrote: its next command becomes this one's. */
    public void read(DataInputStream in) throws IOException {
        in.readInt();
        result = in.readInt();
        command = in.readInt();
        nextCommand = 0;
        force = in.readBoolean();
        url = readOptional(in);
        originalJadUrl = readOptional(in);
        suite = readOptional(in);
        removeAfterRun = in.readBoolean();
        reserved = in.readBoolean();
        descriptor = readOptional(in);
        midletName = readOptional(in);
        midletNumber = in.readInt();
        midletClass = readOptional(in);
        select = in.readBoolean();
        viewPreinstalled = in.readBoolean();
        taskToggle = in.readBoolean();
        manage = in.readBoolean();
        jarUrl = readOptional(in);
        folder = readFolder(in);
        managerIndex = in.readInt();
        domain = readOptional(in);
        testUrl = readOptional(in);
        grantThisRun = in.readBoolean();
        grantNextRun = false;
        opaqueText = readOptional(in);
        allowSpawn = in.readBoolean();
        opaqueNumber = in.readInt();
        message = readOptional(in);
        memExec = in.readBoolean();
        suiteRequest = in.readBoolean();
    }

    /**
     * The folder as its place in the whole folder list, then the count of folders from the
     * root to it (-1: no folder) and the hash codes of their names: the place tells apart
     * folders of one path, the path tells whether the place still holds the folder (codes, not
     * the names, which may pass what one string of the blob holds).
     */
    private static void writeFolder(DataOutputStream out, SelectorEntry folder)
            throws IOException {
        out.writeInt(folder == null ? -1 : SelectorStream.listAllFolders().indexOf(folder));
        Vector path = new Vector(4);
        for (SelectorEntry e = folder; e != null && e.parent != null; e = e.parent) {
            path.insertElementAt(e, 0);
        }
        out.writeInt(folder == null ? -1 : path.size());
        for (int i = 0; i < path.size(); i++) {
            out.writeInt(nameCode((SelectorEntry) path.elementAt(i)));
        }
    }

    /**
     * The folder writeFolder wrote: the one at its place when that has its path; when the
     * database changed in between (written again by another process), the one folder with
     * its path; else none, rather than another folder.
     */
    private static SelectorEntry readFolder(DataInputStream in) throws IOException {
        int place = in.readInt();
        int count = in.readInt();
        if (count < 0) {
            return null;
        }
        int[] path = new int[count];
        for (int i = 0; i < count; i++) {
            path[i] = in.readInt();
        }
        Vector folders = SelectorStream.listAllFolders();
        if (place >= 0 && place < folders.size()
                && hasPath((SelectorEntry) folders.elementAt(place), path)) {
            return (SelectorEntry) folders.elementAt(place);
        }
        SelectorEntry found = null;
        for (int i = 0; i < folders.size(); i++) {
            SelectorEntry folder = (SelectorEntry) folders.elementAt(i);
            if (hasPath(folder, path)) {
                if (found != null) {
                    return null;
                }
                found = folder;
            }
        }
        return found;
    }

    private static boolean hasPath(SelectorEntry folder, int[] path) {
        int i = path.length;
        for (SelectorEntry e = folder; e.parent != null; e = e.parent) {
            if (--i < 0 || path[i] != nameCode(e)) {
                return false;
            }
        }
        return i == 0;
    }

    private static int nameCode(SelectorEntry entry) {
        return entry.name == null ? 0 : entry.name.hashCode();
    }

    private static void writeOptional(DataOutputStream out, String text) throws IOException {
        out.writeBoolean(text != null);
        if (text != null) {
            out.writeUTF(text);
        }
    }

    private static String readOptional(DataInputStream in) throws IOException {
        return in.readBoolean() ? in.readUTF() : null;
    }
}
