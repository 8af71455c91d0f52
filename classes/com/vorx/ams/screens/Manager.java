package com.vorx.ams.screens;

import com.vorx.ams.AmsUtil;
import com.vorx.ams.CommandState;
import com.vorx.ams.Localizer;
import com.vorx.ams.Main;
import com.vorx.ams.install.CommandLineInstall;
import com.vorx.ams.install.Installer;
import com.vorx.ams.install.Preinstaller;
import com.vorx.ams.install.SuiteDescriptor;
import com.vorx.ams.registry.DescriptorParser;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.ams.session.EndKeyHandler;
import com.vorx.ams.session.Scheduler;
import com.vorx.midp.PlatformRequests;
import com.vorx.midp.lcdui.ItemCommandsList;
import com.vorx.security.CertificateSettingsForm;
import com.vorx.security.CertificateSettingsHost;
import com.vorx.security.SecurityPolicy;
import com.vorx.security.TrustedCertificateStore;
import com.vorx.util.ObjectList;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.List;
import javax.microedition.midlet.MIDlet;

/**
 * The application manager's own MIDlet: the installed suites as a list in folders, from
 * which MIDlets are launched and the operations on entries start. A launch writes the choice
 * into the command state and ends the manager; the next class side runs the MIDlet and then
 * starts a manager again, which finds its folder and row in the command state.
 */
public class Manager extends MIDlet implements CommandListener, Runnable,
        Preinstaller.Manager, CertificateSettingsHost, EndKeyHandler {
    /** The preinstaller of the last "-preinstall" run, or null. */
    private static Preinstaller preinstaller;

    /** Notification detail of a launch from the list. */
    static final int LAUNCH_FROM_LIST = 18;
    /** The platform notification of a launch. */
    private static final int NOTIFY_LAUNCH = 14;
    private static final int NOTIFY_SELECT = 1;

    final Display display;
    final Installer installer;
    SelectorEntry currentFolder;
    ItemCommandsList list;
    SelectorEntry[] entries = new SelectorEntry[0];
    int entryCount;

    private final ObjectList screenCommands = AmsUtil.newCommandList();
    private final ObjectList itemCommands = AmsUtil.newCommandList();
    private final ObjectList preinstalledCommands = AmsUtil.newCommandList();
    private final ObjectList folderCommands = AmsUtil.newCommandList();
    private final ObjectList scratch = AmsUtil.newCommandList();

    private boolean iconsPending;
    private boolean paused;
    private boolean taskActive;
    /** The install task screen of the last install or update. */
    private AmsTaskScreen task;
    private SelectorEntry lastLaunched;
    /** The operations on entries (details, removal, names, folders, moves). */
    final EntryOperations operations;

    final Command openCommand = Localizer.makeCommand(65, 65, Command.ITEM, 10);
    final Command launchCommand = Localizer.makeCommand(234, 17, Command.SCREEN, 10);
    final Command detailsCommand = Localizer.makeCommand(238, 21, Command.ITEM, 20);
    final Command removeCommand = Localizer.makeCommand(239, 22, Command.ITEM, 30);
    final Command updateCommand = Localizer.makeCommand(240, 23, Command.ITEM, 40);
    final Command permissionsCommand = Localizer.makeCommand(241, 24, Command.ITEM, 50);
    final Command renameCommand = Localizer.makeCommand(242, 25, Command.ITEM, 60);
    final Command removeAllCommand = Localizer.makeCommand(259, 256, Command.SCREEN, 30);
    final Command moveCommand = Localizer.makeCommand(248, 34, Command.SCREEN, 10);
    final Command newFolderCommand = Localizer.makeCommand(31, 30, Command.SCREEN, 10);
    final Command certificatesCommand = Localizer.makeCommand(320, 321, Command.SCREEN, 50);
    final Command installFromStorageCommand = Localizer.makeCommand(249, 46, Command.SCREEN,
            10);
    final Command locationsCommand = Localizer.makeCommand(235, 18, Command.SCREEN, 10);
    final Command upCommand = Localizer.makeCommand(218, 32, Command.SCREEN, 5);
    final Command aboutCommand = Localizer.makeCommand(220, 2, Command.SCREEN, 666);
    final Command exitCommand = Localizer.makeCommand(221, 3, Command.EXIT, 990);
    final Command cancelCommand = Localizer.makeCommand(4, 4, Command.CANCEL, 10);
    final Command renameOkCommand = Localizer.makeCommand(219, 1, Command.OK, 10);
    final Command newFolderOkCommand = Localizer.makeCommand(277, 276, Command.OK, 10);
    final Command confirmRemoveCommand = Localizer.makeCommand(239, 22, Command.OK, 10);
    final Command confirmRemoveAllCommand = Localizer.makeCommand(259, 256, Command.SCREEN,
            10);
    final Command chooserSelectCommand = Localizer.makeCommand(227, 9, Command.OK, 1);
    final Command testRunnerCommand = new Command("TCK Runner", Command.SCREEN, 100);
    /** Its priority marks the list's commands as the manager's for the native menu. */
    final Command browserCommand = Localizer.makeCommand(115, 115, Command.SCREEN, 666666);

    /**
     * The native menu table: the commands the form window groups in the manager's menu,
     * with their kinds (1 the first sub-menu, 2 the second, 3 the left soft key, 0 the menu
     * itself) and whether a separator follows each.
     */
    private final Command[] menuTable = {openCommand, removeCommand, updateCommand,
        renameCommand, moveCommand, permissionsCommand, detailsCommand, browserCommand,
        installFromStorageCommand, launchCommand, newFolderCommand, removeAllCommand,
        certificatesCommand, aboutCommand, exitCommand};
    private static final int[] MENU_KINDS = {1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 0, 0, 0, 0, 0};
    private static final boolean[] MENU_SEPARATORS = {true, false, false, false, true, false,
        false, false, false, false, false, false, false, true, false};

    private Image folderIcon;
    private Image deepFolderIcon;
    private Image suiteIcon;
    private Image singleIcon;
    private Image disabledIcon;
    private boolean iconsLoaded;

    public Manager() {
        display = Display.getDisplay(this);
        installer = Installer.getInstance();
        CommandState state = Main.state;
        currentFolder = state != null && state.folder != null ? state.folder
                : SelectorStream.rootFolder();
        operations = new EntryOperations(this);
    }

    public Display getDisplay() {
        return display;
    }

    /** The manager's Cancel command, for the screens it lends out. */
    public Command cancelCommand() {
        return cancelCommand;
    }

    protected void startApp() {
        Scheduler.setEndKeyHandler(this);
        if (paused) {
            paused = false;
            return;
        }
        CommandState state = Main.state;
        if (state == null) {
            showFolder(currentFolder);
            showList();
            return;
        }
        if (state.message != null) {
            Scheduler.showAlert(state.message, AlertType.ERROR);
            state.message = null;
        }
        switch (state.command) {
        case CommandState.CHOOSE_MIDLET:
            state.select = true;
            SelectorEntry suite = state.suite == null ? null
                    : SelectorStream.findSuite(state.suite);
            if (suite != null) {
                showFolder(suite);
                showList();
            } else {
                showFolder(currentFolder);
                Alert alert = new Alert(Localizer.amsTextNoArgs(49),
                        Localizer.amsTextOneArg(264, state.suite),
                        AmsUtil.loadImage("_dukeok_8.png"), AlertType.ERROR);
                alert.setTimeout(Alert.FOREVER);
                showScreen(list);
                display.setCurrent(alert, list);
            }
            return;
        case CommandState.SELECT:
            if (SelectorStream.listSuites(null).size() == 0) {
                AmsUtil.notify(NOTIFY_SELECT, -3);
                state.result = 0;
                exit();
                return;
            }
            break;
        default:
            break;
        }
        showFolder(currentFolder);
        restoreSelection();
        switch (state.command) {
        case CommandState.GINSTALL:
        case CommandState.INSTALL_RUN:
        case CommandState.TRANSIENT:
            state.select = true;
            startUrlInstall(state);
            break;
        case CommandState.LOCAL_INSTALL:
            state.select = true;
            startLocalInstall(state);
            break;
        case CommandState.PREINSTALL:
            preinstaller = new Preinstaller(this, display);
            preinstaller.start();
            break;
        default:
            showList();
            break;
        }
    }

    /**
     * An install by URL given on the command line or by another program: a web page (a URL
     * ending ".html", ".wml" or "/") is opened for its links instead.
     */
    private void startUrlInstall(CommandState state) {
        String lower = state.url == null ? "" : state.url.toLowerCase();
        if (lower.endsWith(".html") || lower.endsWith(".wml") || lower.endsWith("/")) {
            findJadLinks(state.url);
            return;
        }
        startTask("MIDlet", CommandLineInstall.jobOf(state), false);
    }

    /** Opens a web page for the suites it links to: the JAD link finder's screens. */
    void findJadLinks(String url) {
        taskActive = false;
        new JadLinkFinder(this, url).start();
    }

    /** "-linstall": an install of a file on the device. */
    private void startLocalInstall(CommandState state) {
        String path = state.descriptor != null ? state.descriptor : state.jarUrl;
        SuiteDescriptor job = new SuiteDescriptor();
        job.init(path, state.force, SuiteDescriptor.FROM_COMMAND_LINE);
        job.hidden = state.hidden;
        job.jarUrl = state.jarUrl;
        state.jarUrl = null;
        state.descriptor = null;
        if (state.originalJadUrl != null) {
            job.originalJadUrl = state.originalJadUrl;
        }
        startTask("MIDlet", job, false);
    }

    /**
     * What the last "-preinstall" run reported for its failure (or, when the platform's stop
     * came before the manager started it, that it was interrupted), or null.
     */
    public static String preinstallFailure() {
        return preinstaller == null ? Preinstaller.stoppedBeforeRun() : preinstaller.failure();
    }

    public void progressShown() {
    }

    public void showError(String message, CommandListener listener) {
        Alert alert = new Alert(Localizer.amsTextNoArgs(49), message, null, AlertType.ERROR);
        alert.setTimeout(Alert.FOREVER);
        if (listener != null) {
            alert.setCommandListener(listener);
            display.setCurrent(alert);
        } else {
            showScreen(alert);
        }
    }

    public void showRootFolder() {
        showFolder(SelectorStream.rootFolder());
        showList();
    }

    protected void pauseApp() {
        paused = true;
    }

    protected void destroyApp(boolean unconditional) {
        Scheduler.clearEndKeyHandler(this);
    }

    /** Ends the manager. */
    public void exit() {
        destroyApp(true);
        notifyDestroyed();
    }

    /** Ends the manager and the runtime after it. */
    public void exitRuntime() {
        if (Main.state != null) {
            Main.state.nextCommand = CommandState.IDLE;
        }
        exit();
    }

    /** Whether an install or update runs on a task screen for the manager. */
    public void setTaskActive(boolean active) {
        taskActive = active;
    }

    /**
     * Runs an install job on the install task screen: the screen shows its progress and
     * questions and comes back to the list.
     */
    void startTask(String name, SuiteDescriptor job, boolean update) {
        task = AmsTaskScreen.start(this, display, name, job, update);
    }

    /** Marks the command state so that a restart of the runtime comes back to the manager. */
    private void keepManaging() {
        CommandState state = Main.state;
        if (state != null && !state.manage) {
            state.manage = true;
            state.command = CommandState.MANAGER;
        }
    }

    /** Makes the suite list current. */
    public void showList() {
        keepManaging();
        taskActive = false;
        display.setCurrent(list);
    }

    /** Makes a screen current with the manager as its command listener. */
    public void showScreen(Displayable screen) {
        keepManaging();
        screen.setCommandListener(this);
        display.setCurrent(screen);
    }

    /**
     * A message over the list (or over the given screen): informational ones titled
     * "Information", the others errors.
     */
    public void showMessage(String text, boolean informational, Displayable back) {
        Alert alert = new Alert(Localizer.amsTextNoArgs(informational ? 424 : 49), text, null,
                informational ? AlertType.INFO : AlertType.ERROR);
        alert.setTimeout(Alert.FOREVER);
        if (back != null) {
            display.setCurrent(alert, back);
        } else {
            showScreen(alert);
        }
    }

    /** Rebuilds the list for the current folder. */
    public void refresh() {
        showFolder(currentFolder);
    }

    /** Rebuilds the list for a folder (its entries) or a suite (its MIDlets). */
    public synchronized void showFolder(SelectorEntry entry) {
        loadDefaultIcons();
        currentFolder = entry;
        iconsPending = false;
        entryCount = 0;
        setMenuTable();
        boolean root = entry.parent == null;
        String title = entry.kind == SelectorEntry.SUITE || !root ? entry.name
                : Localizer.amsTextNoArgs(92);
        list = AmsUtil.newItemList(title);
        screenCommands.removeAllElements();
        itemCommands.removeAllElements();
        preinstalledCommands.removeAllElements();
        folderCommands.removeAllElements();
        collectCommands(entry);
        collectRows(entry);
        for (int i = 0; i < entryCount; i++) {
            SelectorEntry row = entries[i];
            list.append(rowLabel(row), entryIcon(row), rowCommands(row));
        }
        for (int i = 0; i < screenCommands.size(); i++) {
            list.addCommand((Command) screenCommands.elementAt(i));
        }
        list.setCommandListener(this);
        if (iconsPending) {
            new Thread(this).start();
        }
        if (list.size() > 0) {
            list.setSelectedIndex(0, true);
        }
    }

    /**
     * Hands the native menu table to the form window; it keeps the entries it holds when
     * the first label is unchanged.
     */
    private void setMenuTable() {
        int first = 0;
        int second = 0;
        for (int i = 0; i < MENU_KINDS.length; i++) {
            if (MENU_KINDS[i] == 1) {
                first++;
            } else if (MENU_KINDS[i] == 2) {
                second++;
            }
        }
        setMenuEntryCount(menuTable.length, first, second);
        for (int i = 0; i < menuTable.length; i++) {
            Command c = menuTable[i];
            if (!setMenuEntry(i, c.getLabel(), c.getPriority(), MENU_KINDS[i],
                    MENU_SEPARATORS[i]) && i == 0) {
                return;
            }
        }
    }

    private static native void setMenuEntryCount(int count, int firstGroup, int secondGroup);

    /** False when the entry was not taken (for entry 0: the table holds it already). */
    private static native boolean setMenuEntry(int index, String label, int priority, int kind,
            boolean separator);

    private void collectCommands(SelectorEntry folder) {
        int command = Main.state == null ? CommandState.MANAGER : Main.state.command;
        boolean modifiable = folder.modifiableContent;
        if (command == CommandState.SELECT) {
            screenCommands.addElement(cancelCommand);
        } else if (command != CommandState.CHOOSE_MIDLET) {
            if (folder.firstChild != null) {
                itemCommands.addElement(detailsCommand);
                preinstalledCommands.addElement(detailsCommand);
                if (modifiable) {
                    itemCommands.addElement(removeCommand);
                    folderCommands.addElement(removeCommand);
                    itemCommands.addElement(updateCommand);
                    preinstalledCommands.addElement(updateCommand);
                }
                itemCommands.addElement(permissionsCommand);
                preinstalledCommands.addElement(permissionsCommand);
                screenCommands.addElement(renameCommand);
                if (modifiable) {
                    screenCommands.addElement(removeAllCommand);
                    itemCommands.addElement(moveCommand);
                    folderCommands.addElement(moveCommand);
                }
            }
            screenCommands.addElement(certificatesCommand);
            screenCommands.addElement(installFromStorageCommand);
            screenCommands.addElement(locationsCommand);
            if (modifiable) {
                screenCommands.addElement(newFolderCommand);
            }
            screenCommands.addElement(aboutCommand);
            screenCommands.addElement(exitCommand);
            if (PlatformRequests.browserAvailable()) {
                screenCommands.addElement(browserCommand);
            }
            if (SelectorStream.enabletckrunner) {
                screenCommands.addElement(testRunnerCommand);
            }
        }
        if (folder.parent != null) {
            screenCommands.addElement(upCommand);
        }
    }

    /** The rows of a folder (or of a suite's MIDlets), in display order. */
    private void collectRows(SelectorEntry folder) {
        ObjectList rows = new ObjectList(10, 10);
        CommandState state = Main.state;
        if (state != null && state.viewPreinstalled) {
            java.util.Vector suites = SelectorStream.listSuites(null);
            for (int i = 0; i < suites.size(); i++) {
                SelectorEntry suite = (SelectorEntry) suites.elementAt(i);
                if (suite.preinstalled) {
                    rows.addElement(suite);
                }
            }
        } else {
            addChildren(folder, rows);
            if (folder.parent == null) {
                for (SelectorEntry top = folder.next; top != null; top = top.next) {
                    if (!top.hidden) {
                        rows.addElement(top);
                    }
                }
            }
        }
        entryCount = rows.size();
        entries = new SelectorEntry[entryCount];
        rows.copyInto(entries);
        sortEntries(entries);
    }

    private static void addChildren(SelectorEntry folder, ObjectList rows) {
        for (SelectorEntry child = folder.firstChild; child != null; child = child.next) {
            if (child.hidden) {
                continue;
            }
            rows.addElement(child);
            if (child.kind == SelectorEntry.SUITE && child.childCount > 1) {
                for (SelectorEntry midlet = child.firstChild; midlet != null;
                        midlet = midlet.next) {
                    if (!midlet.hidden) {
                        rows.addElement(midlet);
                    }
                }
            }
        }
    }

    /** Insertion sort in the manager's display order (lists are short). */
    public static void sortEntries(SelectorEntry[] rows) {
        for (int i = 1; i < rows.length; i++) {
            SelectorEntry row = rows[i];
            int j = i - 1;
            while (j >= 0 && AmsUtil.compareEntries(rows[j], row) > 0) {
                rows[j + 1] = rows[j];
                j--;
            }
            rows[j + 1] = row;
        }
    }

    /** The label of a row: MIDlets of a listed suite drawn indented. */
    private String rowLabel(SelectorEntry row) {
        String name = row.name == null ? "" : row.name;
        if (row.kind == SelectorEntry.MIDLET && currentFolder.kind != SelectorEntry.SUITE) {
            return "\u0007\u0010" + name;
        }
        return name;
    }

    private Command[] rowCommands(SelectorEntry row) {
        scratch.removeAllElements();
        ObjectList source = row.kind == SelectorEntry.FOLDER ? folderCommands
                : row.kind == SelectorEntry.SUITE && row.preinstalled ? preinstalledCommands
                : itemCommands;
        for (int i = 0; i < source.size(); i++) {
            scratch.addElement(source.elementAt(i));
        }
        scratch.addElement(row.kind == SelectorEntry.FOLDER ? openCommand : launchCommand);
        Command[] commands = new Command[scratch.size()];
        scratch.copyInto(commands);
        return commands;
    }

    private void loadDefaultIcons() {
        if (iconsLoaded) {
            return;
        }
        iconsLoaded = true;
        folderIcon = AmsUtil.loadImage("_folder_8.png");
        deepFolderIcon = AmsUtil.loadImage("_folder_8_2.png");
        suiteIcon = AmsUtil.loadImage("_suite_8.png");
        singleIcon = AmsUtil.loadImage("_single_8.png");
        disabledIcon = AmsUtil.loadImage("_disable_8.png");
    }

    Image folderIcon() {
        loadDefaultIcons();
        return folderIcon;
    }

    /** The icon of a folder three or more levels below the top in the folder lists. */
    Image deepFolderIcon() {
        loadDefaultIcons();
        return deepFolderIcon;
    }

    /** The icon a row starts with; rows whose own icon is still to be read set the flag. */
    private Image entryIcon(SelectorEntry row) {
        if (row.notRunnable) {
            return disabledIcon;
        }
        switch (row.kind) {
        case SelectorEntry.FOLDER:
            return folderIcon;
        case SelectorEntry.SUITE:
            if (row.iconState == 2 && row.iconImage != null) {
                return row.iconImage;
            }
            if (row.iconState == 1) {
                iconsPending = true;
            } else if (row.childCount == 1 && row.firstChild.iconState == 1) {
                row.icon = row.firstChild.icon;
                row.iconState = 1;
                iconsPending = true;
            }
            return row.childCount == 1 ? singleIcon : suiteIcon;
        case SelectorEntry.MIDLET:
            if (row.iconState == 2 && row.iconImage != null) {
                return row.iconImage;
            }
            if (row.iconState == 1) {
                iconsPending = true;
            }
            return singleIcon;
        default:
            return null;
        }
    }

    /**
     * The icon loader: reads the icons of the rows that wait for one from their suites'
     * archives, keeping one archive open for consecutive rows of the same suite.
     */
    public synchronized void run() {
        SuiteInfo open = null;
        SelectorEntry openSuite = null;
        ItemCommandsList shown = list;
        for (int i = 0; i < entryCount; i++) {
            SelectorEntry row = entries[i];
            if (row.notRunnable || row.icon == null || row.icon.length() == 0
                    || row.iconState != 1) {
                continue;
            }
            SelectorEntry suite = row.kind == SelectorEntry.MIDLET ? row.parent : row;
            if (suite != openSuite) {
                if (open != null) {
                    open.closeJar();
                }
                open = new SuiteInfo(suite, null);
                open.openJar();
                openSuite = suite;
            }
            byte[] bytes = open.getResourceBytes(row.icon);
            Image icon = singleIcon;
            if (bytes != null) {
                try {
                    icon = Image.createImage(bytes, 0, bytes.length);
                } catch (IllegalArgumentException e) {
                    icon = singleIcon;
                }
            }
            row.iconImage = icon;
            row.iconState = 2;
            shown.set(i, rowLabel(row), icon);
        }
        if (open != null) {
            open.closeJar();
        }
    }

    /** The last row that is entry, or -1. */
    private int rowOf(SelectorEntry entry) {
        for (int i = entryCount - 1; i >= 0; i--) {
            if (entries[i] == entry) {
                return i;
            }
        }
        return -1;
    }

    /** Selects the last row that is entry or, for a MIDlet entry, its suite. */
    void selectEntry(SelectorEntry entry) {
        for (int i = entryCount - 1; i >= 0; i--) {
            if (entries[i] == entry
                    || (entry.kind == SelectorEntry.MIDLET && entries[i] == entry.parent)) {
                list.setSelectedIndex(i, true);
                return;
            }
        }
    }

    /** The entry the next restoreSelection selects (a launched or installed one). */
    public void rememberSelection(SelectorEntry entry) {
        lastLaunched = entry;
    }

    /** After a restart or a return from a MIDlet: the row chosen last. */
    public void restoreSelection() {
        if (lastLaunched != null) {
            selectEntry(lastLaunched);
            return;
        }
        CommandState state = Main.state;
        SelectorEntry ran = state == null || state.suite == null ? null
                : SelectorStream.findSuite(state.suite);
        if (ran != null && state.midletNumber > 0) {
            // The MIDlet that ran last: its row where the folder shows its suite's MIDlets,
            // else its suite's (the row index was counted in the view it was launched from).
            SelectorEntry midlet = ran.childAt(state.midletNumber);
            if (midlet != null && rowOf(midlet) >= 0) {
                list.setSelectedIndex(rowOf(midlet), true);
                return;
            }
            if (rowOf(ran) >= 0) {
                list.setSelectedIndex(rowOf(ran), true);
                return;
            }
        }
        int index = state == null ? 0 : state.managerIndex;
        if (index >= 0 && index < entryCount) {
            list.setSelectedIndex(index, true);
        } else if (index < 0) {
            SelectorEntry suite = SelectorStream.findSuite(SelectorStream.storageName(-index));
            if (suite != null) {
                selectEntry(suite);
            }
        }
    }

    /** The entry of the selected row, or null. */
    SelectorEntry selectedEntry() {
        int index = list.getSelectedIndex();
        return index < 0 || index >= entryCount ? null : entries[index];
    }

    int selectedRow() {
        return list.getSelectedIndex();
    }

    public void commandAction(Command c, Displayable d) {
        if (d == list) {
            listCommand(c);
        } else if (!operations.commandAction(c, d)) {
            if (c == cancelCommand || c == Alert.DISMISS_COMMAND) {
                operations.forgetPending();
            }
            showList();
        }
    }

    private void listCommand(Command c) {
        CommandState state = Main.state;
        if (c == List.SELECT_COMMAND || c == launchCommand || c == openCommand) {
            launchSelected();
        } else if (c == upCommand) {
            SelectorEntry left = currentFolder;
            if (left.parent != null) {
                showFolder(left.parent);
                selectEntry(left);
            }
            showList();
        } else if (c == exitCommand) {
            exitRuntime();
        } else if (c == aboutCommand) {
            about();
        } else if (c == cancelCommand && state != null && state.command == CommandState.SELECT) {
            AmsUtil.notify(NOTIFY_SELECT, -4);
            state.result = 0;
            exit();
        } else if (c == certificatesCommand) {
            new CertificateSettingsForm(this).show();
        } else if (c == installFromStorageCommand) {
            new LocalInstaller(this, false);
        } else if (c == locationsCommand) {
            new InstallLocationForm(this);
        } else if (c == browserCommand) {
            PlatformRequests.openBrowser();
        } else if (c == testRunnerCommand) {
            TCKRunner.launch();
        } else {
            operations.listCommand(c, selectedEntry());
        }
    }

    private void about() {
        String build = System.getProperty("vm.buildID");
        String text = (build == null ? "" : "Brevanic Vorx Build ID: " + build + "\n\n")
                + Localizer.amsTextNoArgs(63);
        Alert alert = new Alert(Localizer.amsTextNoArgs(93), text, null, null);
        alert.setTimeout(Alert.FOREVER);
        alert.addCommand(cancelCommand);
        showScreen(alert);
    }

    /** Launch, Open or the list's select command on the selected row. */
    private void launchSelected() {
        SelectorEntry row = selectedEntry();
        if (row == null) {
            return;
        }
        if (row.kind == SelectorEntry.FOLDER) {
            showFolder(row);
            showList();
            return;
        }
        CommandState state = Main.state;
        if (state != null && state.command == CommandState.SELECT) {
            SelectorEntry suite = row.kind == SelectorEntry.MIDLET ? row.parent : row;
            if (row.kind == SelectorEntry.MIDLET) {
                state.midletName = row.name;
                state.midletNumber = positionInSuite(row);
            } else {
                state.midletName = null;
                state.midletNumber = 1;
            }
            state.suite = suite.root;
            state.result = 0;
            exit();
            return;
        }
        SelectorEntry midlet = row;
        if (row.kind == SelectorEntry.SUITE) {
            if (row.childCount != 1) {
                return;
            }
            midlet = row.firstChild;
        }
        launch(midlet, LAUNCH_FROM_LIST);
    }

    /**
     * Why a suite may not run, or null: a suite of a trusted domain whose authorising root
     * certificate has left the device or has been disabled.
     */
    private static String runRefusal(SelectorEntry suite, String name) {
        int domain = SecurityPolicy.domainIndex(suite.domain);
        if (domain == 0 || domain == -1) {
            return null;
        }
        int status;
        try {
            status = TrustedCertificateStore.getForSuites().getAuthorizationStatus(
                    suite.rootKeyHash, suite.rootCertHash, suite.domain);
        } catch (SecurityException e) {
            status = TrustedCertificateStore.OPERATOR_ROOT_MISSING;
        }
        if (status == TrustedCertificateStore.AUTHORIZED) {
            return null;
        }
        return Localizer.amsTextOneArg(status == TrustedCertificateStore.ROOT_DISABLED ? 323
                : 322, name);
    }

    private static int positionInSuite(SelectorEntry midlet) {
        int n = 1;
        for (SelectorEntry e = midlet.parent.firstChild; e != null && e != midlet; e = e.next) {
            n++;
        }
        return n;
    }

    /**
     * Runs a MIDlet: the choice goes into the command state and the manager ends; the next
     * class side runs it and comes back to this folder and row.
     */
    public void launch(SelectorEntry midlet, int detail) {
        SelectorEntry suite = midlet.parent;
        String refusal = runRefusal(suite, midlet.name);
        if (refusal != null) {
            Alert alert = new Alert(Localizer.amsTextNoArgs(49), refusal, null,
                    AlertType.ERROR);
            alert.setTimeout(Alert.FOREVER);
            display.setCurrent(alert, list);
            if (suite.childCount == 1) {
                midlet.notRunnable = true;
                suite.notRunnable = true;
                int row = list.getSelectedIndex();
                if (row >= 0) {
                    list.set(row, suite.name, disabledIcon);
                }
            }
            return;
        }
        int position = positionInSuite(midlet);
        PlatformRequests.notify(NOTIFY_LAUNCH, detail,
                new Object[] {suite.root, new Integer(position)});
        lastLaunched = midlet;
        CommandState state = Main.state;
        if (state == null) {
            exit();
            return;
        }
        int row = -1;
        SelectorEntry shownRow = suite.childCount == 1 ? suite : midlet;
        for (int i = entryCount - 1; i >= 0; i--) {
            if (entries[i] == shownRow) {
                row = i;
                break;
            }
        }
        state.managerIndex = row;
        SelectorEntry folder = currentFolder.kind == SelectorEntry.SUITE ? currentFolder.parent
                : currentFolder;
        state.folder = folder == null || folder.parent == null ? null : folder;
        state.nextCommand = CommandState.RUN;
        state.suite = suite.root;
        state.midletClass = null;
        state.descriptor = null;
        state.midletName = midlet.name;
        state.midletNumber = position;
        exit();
    }

    /**
     * The End key while the manager is in front: a task screen's own handling, else up one
     * folder, and at the top the end of the runtime.
     */
    public void handleEndKey() {
        Displayable current = display.getCurrent();
        if (current == null) {
            exitRuntime();
        } else if (current == list) {
            listCommand(currentFolder.parent == null ? exitCommand : upCommand);
        } else if (taskActive && task != null) {
            task.endKey();
        } else {
            showList();
        }
    }

    /** Blocks the calling install thread until the user picks a folder; null: cancelled. */
    public SelectorEntry chooseFolder(SelectorEntry start) {
        return operations.chooseFolder(start);
    }

    /** The details of an installed suite, or of a suite being installed (entry null). */
    public Form detailsForm(SelectorEntry entry, DescriptorParser attributes) {
        return EntryDetails.detailsForm(this, entry, attributes);
    }

    /** The form shown while a page or a file is fetched. */
    public Form progressForm(String title, String url, Gauge gauge) {
        return EntryDetails.progressForm(this, title, url, gauge);
    }
}
