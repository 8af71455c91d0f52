package com.vorx.ams.screens;

import com.vorx.ams.Localizer;
import com.vorx.ams.Main;
import com.vorx.ams.install.SuiteDescriptor;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.registry.SuiteInfo;
import java.io.IOException;
import java.util.Vector;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;

/**
 * The operations on the manager's entries other than launching: details, removal (with its
 * confirmation), emptying a folder, renaming, new folders, moving, the install folder
 * chooser, updates and permissions. Its screens send their commands to the manager, which
 * hands them here.
 */
public final class EntryOperations {
    private static final int NAME_LENGTH = 64;

    private final Manager manager;
    /** The entry waiting for a remove or rename confirmation. */
    private SelectorEntry pending;
    private TextBox renameBox;
    private TextBox newFolderBox;
    /** The screen that opened the new-folder text box: list, chooser or move-target list. */
    private Displayable newFolderOpener;
    private SelectorEntry createdFolder;
    /** The folders offered by the last folder list, in row order. */
    private Vector folders;
    private List chooserList;
    private List moveList;
    private SelectorEntry moving;
    private SelectorEntry chosenFolder;
    private boolean choosing;
    private Displayable chooserReturn;

    EntryOperations(Manager manager) {
        this.manager = manager;
    }

    void forgetPending() {
        pending = null;
    }

    /** A command of the suite list on the selected row (or the list itself). */
    void listCommand(Command c, SelectorEntry row) {
        if (c == manager.newFolderCommand) {
            openNewFolder(manager.list);
            return;
        }
        if (c == manager.removeAllCommand) {
            pending = manager.currentFolder;
            showConfirmation(pending, manager.confirmRemoveAllCommand);
            return;
        }
        if (row == null) {
            return;
        }
        SelectorEntry suite = row.kind == SelectorEntry.MIDLET ? row.parent : row;
        if (c == manager.detailsCommand) {
            if (suite.kind == SelectorEntry.SUITE) {
                Form form = manager.detailsForm(suite, null);
                form.addCommand(manager.cancelCommand);
                manager.showScreen(form);
            }
        } else if (c == manager.removeCommand) {
            remove(suite);
        } else if (c == manager.renameCommand) {
            rename(row);
        } else if (c == manager.moveCommand) {
            move(suite);
        } else if (c == manager.updateCommand) {
            update(suite);
        } else if (c == manager.permissionsCommand) {
            if (suite.kind == SelectorEntry.SUITE) {
                AmsScreen.open(manager.getDisplay(), manager.list, manager.cancelCommand,
                        suite);
            }
        }
    }

    /** Commands of the screens opened here; false when the screen is not one of them. */
    boolean commandAction(Command c, Displayable d) {
        if (c == manager.confirmRemoveCommand || c == manager.confirmRemoveAllCommand) {
            removeConfirmed();
        } else if (d == renameBox && c == manager.renameOkCommand) {
            applyRename();
        } else if (d == renameBox) {
            renameBox = null;
            pending = null;
            manager.showList();
        } else if (d == newFolderBox) {
            newFolderCommand(c);
        } else if (d == chooserList) {
            chooserCommand(c);
        } else if (d == moveList) {
            moveCommand(c);
        } else {
            return false;
        }
        return true;
    }

    // Removal.

    private void remove(SelectorEntry entry) {
        if (entry.kind == SelectorEntry.FOLDER) {
            if (!entry.removable) {
                manager.showMessage(Localizer.amsTextNoArgs(38), false, null);
                return;
            }
            pending = entry;
            showConfirmation(entry, manager.confirmRemoveCommand);
            return;
        }
        if (entry.kind == SelectorEntry.SUITE && !entry.removable) {
            manager.showMessage(Localizer.amsTextNoArgs(402), false, null);
            return;
        }
        pending = entry;
        showConfirmation(entry, manager.confirmRemoveCommand);
    }

    private void showConfirmation(SelectorEntry entry, Command confirming) {
        Alert alert;
        try {
            alert = entry.kind == SelectorEntry.FOLDER
                    ? EntryDetails.confirmRemoveFolder(manager, entry, confirming)
                    : EntryDetails.confirmRemove(manager, entry);
        } catch (RuntimeException e) {
            alert = EntryDetails.errorAlert(e, entry.name);
        }
        manager.showScreen(alert);
    }

    private void removeConfirmed() {
        SelectorEntry target = pending;
        pending = null;
        if (target == null) {
            manager.showList();
            return;
        }
        SelectorEntry shown = manager.currentFolder;
        SelectorEntry next = shown;
        int row = manager.selectedRow();
        try {
            if (target.kind == SelectorEntry.FOLDER) {
                emptyFolder(target);
                if (target != shown && target.parent != null) {
                    removeEntry(target);
                    next = target.parent;
                }
            } else {
                removeEntry(target);
            }
            SelectorStream.write(shown);
        } catch (IOException e) {
            manager.showScreen(EntryDetails.errorAlert(e, target.name));
            manager.refresh();
            return;
        }
        manager.showFolder(next);
        if (next == shown && row >= 2 && row - 1 < manager.list.size()) {
            manager.list.setSelectedIndex(row - 1, true);
        }
        manager.showList();
    }

    private void removeEntry(SelectorEntry entry) throws IOException {
        if (entry.kind == SelectorEntry.FOLDER) {
            if (emptyFolder(entry)) {
                SelectorStream.remove(entry);
            }
            SelectorStream.write(SelectorStream.rootFolder());
        } else {
            manager.installer.removeSuite(entry.root);
        }
    }

    /** Removes what may be removed below a folder; true when nothing is left in it. */
    private boolean emptyFolder(SelectorEntry folder) throws IOException {
        if (!folder.modifiableContent) {
            return folder.firstChild == null;
        }
        boolean all = true;
        SelectorEntry child = folder.firstChild;
        while (child != null) {
            SelectorEntry following = child.next;
            if (child.kind == SelectorEntry.FOLDER) {
                if (child.removable && emptyFolder(child)) {
                    SelectorStream.remove(child);
                } else {
                    all = false;
                }
            } else if (child.kind == SelectorEntry.SUITE) {
                if (child.removable) {
                    manager.installer.removeSuite(child.root);
                } else {
                    all = false;
                }
            }
            child = following;
        }
        return all;
    }

    // Names.

    private void rename(SelectorEntry entry) {
        if (entry.kind == SelectorEntry.FOLDER && !entry.modifiable) {
            manager.showMessage(Localizer.amsTextNoArgs(40), false, null);
            return;
        }
        pending = entry;
        renameBox = new TextBox(Localizer.amsTextNoArgs(114), entry.name, NAME_LENGTH,
                TextField.ANY);
        renameBox.addCommand(manager.cancelCommand);
        renameBox.addCommand(manager.renameOkCommand);
        manager.showScreen(renameBox);
    }

    /** A typed name with line ends and tabs made spaces, trimmed. */
    public static String cleanName(String text) {
        return text.replace('\r', ' ').replace('\n', ' ').replace('\t', ' ').trim();
    }

    private void applyRename() {
        String name = cleanName(renameBox.getString());
        SelectorEntry target = pending;
        if (name.length() == 0) {
            manager.showMessage(Localizer.amsTextNoArgs(427), false, renameBox);
            return;
        }
        if (isDuplicateName(target.parent, target, name, renameBox)) {
            return;
        }
        String old = target.name;
        target.name = name;
        try {
            SelectorStream.write(target);
        } catch (IOException e) {
            target.name = old;
            manager.showScreen(EntryDetails.errorAlert(e, old));
            return;
        }
        manager.refresh();
        manager.selectEntry(target);
        renameBox = null;
        pending = null;
        manager.showList();
    }

    /** Reports and answers true when a child of parent other than skip has the name. */
    private boolean isDuplicateName(SelectorEntry parent, SelectorEntry skip, String name,
            Displayable back) {
        SelectorEntry first = parent == null ? SelectorStream.rootFolder().firstChild
                : parent.firstChild;
        for (SelectorEntry child = first; child != null; child = child.next) {
            if (child != skip && name.equals(child.name)) {
                manager.showMessage(Localizer.amsTextOneArg(273, name), false,
                        back == null ? manager.list : back);
                return true;
            }
        }
        return false;
    }

    private void openNewFolder(Displayable opener) {
        newFolderOpener = opener;
        createdFolder = null;
        newFolderBox = new TextBox(Localizer.amsTextNoArgs(261), Localizer.amsTextNoArgs(41),
                NAME_LENGTH, TextField.ANY);
        newFolderBox.addCommand(manager.cancelCommand);
        newFolderBox.addCommand(manager.newFolderOkCommand);
        manager.showScreen(newFolderBox);
    }

    /** The folder the screen that opened the text box stands for. */
    private SelectorEntry folderOfOpener() {
        if (newFolderOpener == manager.list) {
            return manager.currentFolder;
        }
        List opener = (List) newFolderOpener;
        int row = opener.getSelectedIndex();
        return row < 0 || folders == null || row >= folders.size()
                ? SelectorStream.rootFolder() : (SelectorEntry) folders.elementAt(row);
    }

    private void newFolderCommand(Command c) {
        if (c == manager.newFolderOkCommand) {
            String name = cleanName(newFolderBox.getString());
            if (name.length() == 0) {
                manager.showMessage(Localizer.amsTextNoArgs(272), false, newFolderBox);
                return;
            }
            SelectorEntry parent = folderOfOpener();
            if (isDuplicateName(parent, null, name, newFolderBox)) {
                return;
            }
            SelectorEntry folder = new SelectorEntry(SelectorEntry.FOLDER, name);
            folder.removable = true;
            folder.modifiable = true;
            folder.modifiableContent = true;
            linkFirst(folder, parent);
            try {
                SelectorStream.write(parent);
            } catch (IOException e) {
                SelectorStream.remove(folder);
                manager.showScreen(EntryDetails.errorAlert(e, name));
                return;
            }
            createdFolder = folder;
        }
        newFolderBox = null;
        Displayable opener = newFolderOpener;
        if (opener == manager.list) {
            if (createdFolder != null) {
                manager.showFolder(createdFolder.parent);
                manager.selectEntry(createdFolder);
            }
            manager.showList();
        } else if (opener == chooserList) {
            showChooser(null);
            selectFolder(chooserList, createdFolder);
        } else {
            showMoveTargets();
            selectFolder(moveList, createdFolder);
        }
    }

    private static void linkFirst(SelectorEntry entry, SelectorEntry parent) {
        synchronized (SelectorStream.lock) {
            entry.parent = parent;
            entry.previous = null;
            entry.next = parent.firstChild;
            if (parent.firstChild != null) {
                parent.firstChild.previous = entry;
            }
            parent.firstChild = entry;
            parent.childCount++;
        }
    }

    // Folder lists: the install folder chooser and the move targets.

    /** The folders below start (all when null) that may take content, as a list. */
    private List folderList(String title, SelectorEntry start) {
        folders = start == null ? SelectorStream.listFolders(null)
                : SelectorStream.listFolders(start);
        for (int i = folders.size() - 1; i >= 0; i--) {
            if (!((SelectorEntry) folders.elementAt(i)).modifiableContent) {
                folders.removeElementAt(i);
            }
        }
        List folderList = new List(title, List.IMPLICIT);
        for (int i = 0; i < folders.size(); i++) {
            SelectorEntry folder = (SelectorEntry) folders.elementAt(i);
            boolean deep = folder.parent != null && folder.parent.parent != null
                    && folder.parent.parent.parent != null;
            folderList.append(folderLabel(folder),
                    deep ? manager.deepFolderIcon() : manager.folderIcon());
        }
        folderList.addCommand(manager.newFolderCommand);
        folderList.addCommand(manager.chooserSelectCommand);
        folderList.addCommand(manager.cancelCommand);
        folderList.setCommandListener(manager);
        return folderList;
    }

    private static String folderLabel(SelectorEntry folder) {
        if (folder.parent == null) {
            return folder.name == null ? Localizer.amsTextNoArgs(92) : folder.name;
        }
        return (folder.parent.parent == null ? "\u0007\u0010" : "\u0007\u0020") + folder.name;
    }

    private void selectFolder(List folderList, SelectorEntry folder) {
        int row = folder == null ? -1 : folders.indexOf(folder);
        if (row >= 0) {
            folderList.setSelectedIndex(row, true);
        }
    }

    /** Blocks the calling install thread until a folder is chosen; null when cancelled. */
    SelectorEntry chooseFolder(SelectorEntry start) {
        synchronized (manager) {
            chosenFolder = null;
            choosing = true;
            manager.getDisplay().callSerially(new Runnable() {
                public void run() {
                    chooserReturn = manager.getDisplay().getCurrent();
                    showChooser(null);
                }
            });
            while (choosing) {
                try {
                    manager.wait();
                } catch (InterruptedException e) {
                    // waits on
                }
            }
            return chosenFolder;
        }
    }

    private void showChooser(SelectorEntry start) {
        chooserList = folderList(Localizer.amsTextNoArgs(124), start);
        manager.getDisplay().setCurrent(chooserList);
    }

    private void chooserCommand(Command c) {
        if (c == manager.newFolderCommand) {
            openNewFolder(chooserList);
            return;
        }
        SelectorEntry chosen = null;
        if (c == manager.chooserSelectCommand || c == List.SELECT_COMMAND) {
            int row = chooserList.getSelectedIndex();
            chosen = row < 0 ? null : (SelectorEntry) folders.elementAt(row);
        }
        synchronized (manager) {
            chosenFolder = chosen;
            choosing = false;
            manager.notifyAll();
        }
        if (chosen == null) {
            manager.showList();
        } else if (chooserReturn != null) {
            manager.getDisplay().setCurrent(chooserReturn);
            chooserReturn = null;
        }
    }

    private void move(SelectorEntry entry) {
        if (entry.kind == SelectorEntry.FOLDER && !entry.modifiable) {
            manager.showMessage(Localizer.amsTextNoArgs(39), false, null);
            return;
        }
        moving = entry;
        showMoveTargets();
    }

    private void showMoveTargets() {
        moveList = folderList(Localizer.amsTextNoArgs(124), null);
        if (moving.kind == SelectorEntry.FOLDER) {
            dropFolder(moving);
            dropFolder(moving.parent);
        }
        if (moveList.size() == 0) {
            moveList.removeCommand(manager.chooserSelectCommand);
        } else {
            moveList.setSelectedIndex(0, true);
        }
        manager.getDisplay().setCurrent(moveList);
    }

    private void dropFolder(SelectorEntry folder) {
        int row = folders.indexOf(folder);
        if (row >= 0) {
            folders.removeElementAt(row);
            moveList.delete(row);
        }
    }

    private void moveCommand(Command c) {
        if (c == manager.newFolderCommand) {
            openNewFolder(moveList);
            return;
        }
        if (c != manager.chooserSelectCommand && c != List.SELECT_COMMAND) {
            manager.refresh();
            manager.showList();
            return;
        }
        int row = moveList.getSelectedIndex();
        if (row < 0) {
            return;
        }
        SelectorEntry target = (SelectorEntry) folders.elementAt(row);
        if (isDuplicateName(target, null, moving.name, moveList)) {
            return;
        }
        String error = manager.installer.moveSuite(moving, target);
        if (error != null) {
            manager.showMessage(error, false, moveList);
            return;
        }
        manager.showFolder(target);
        manager.selectEntry(moving);
        manager.showList();
    }

    // Updates.

    private void update(SelectorEntry suite) {
        if (suite.kind != SelectorEntry.SUITE) {
            return;
        }
        String url = new SuiteInfo(suite, null).getJadUrl();
        if (url == null) {
            manager.showMessage(Localizer.amsTextNoArgs(403), false, null);
            return;
        }
        SuiteDescriptor job = new SuiteDescriptor();
        job.init(url, Main.state != null && Main.state.force, SuiteDescriptor.FROM_UPDATE);
        manager.startTask(suite.name, job, true);
    }
}
