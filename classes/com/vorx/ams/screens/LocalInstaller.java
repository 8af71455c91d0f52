package com.vorx.ams.screens;

import com.vorx.ams.AmsUtil;
import com.vorx.ams.Localizer;
import com.vorx.ams.install.InstallFileEntry;
import com.vorx.ams.install.InstallJob;
import com.vorx.ams.install.Installer;
import com.vorx.ams.install.SuiteDescriptor;
import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.DescriptorParser;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.io.JarFile;
import com.vorx.io.NativeFile;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Vector;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Spacer;

/**
 * Installs from JAD and JAR files that lie on the device: it searches the storage cards and
 * the device's file system (or lists the pending-install folder), offers the files in a
 * list, shows a file's details and hands the chosen file to the manager's install screen.
 */
public final class LocalInstaller implements CommandListener {
    private final Command open = Localizer.makeCommand(226, 8, Command.ITEM, 1);
    private final Command info = Localizer.makeCommand(238, 21, Command.ITEM, 1);
    private final Command back = Localizer.makeCommand(222, 4, Command.CANCEL, 99);

    private final Manager owner;
    private final Display display;
    private final Displayable previous;
    private String folder;
    private final boolean folderMode;
    private final List list;
    Vector entries;
    /** Set when the scan has filled the list; read and cleared by the progress animation. */
    boolean scanDone;
    private Form details;

    public LocalInstaller(Manager owner, boolean folderMode) {
        this.owner = owner;
        this.display = owner.getDisplay();
        this.previous = display.getCurrent();
        this.folderMode = folderMode;
        if (folderMode) {
            folder = AmsStorage.pendingInstallDir();
            list = new List(Localizer.amsTextNoArgs(45), List.IMPLICIT);
            listFolder();
            showList();
        } else {
            list = new List(Localizer.amsTextNoArgs(723), List.IMPLICIT);
            Gauge gauge = showScanProgress();
            new AmsWorkerThread(this, gauge).start();
            new InstallFileScanThread(this).start();
        }
    }

    /** The search's progress form; answers its gauge. */
    private Gauge showScanProgress() {
        Form form = AmsUtil.newForm(Localizer.amsTextNoArgs(721));
        Image picture = AmsUtil.loadImage("_dt_8.png");
        if (picture != null) {
            form.append(new ImageItem(null, picture, Item.LAYOUT_CENTER
                    | Item.LAYOUT_NEWLINE_BEFORE | Item.LAYOUT_NEWLINE_AFTER, null));
        }
        Gauge gauge = new Gauge(null, false, 100, 0);
        form.append(gauge);
        form.append(new Spacer(0, 5));
        form.append(Localizer.amsTextNoArgs(722));
        display.setCurrent(form);
        return gauge;
    }

    /** The scan thread's end: the found files become the list's rows. */
    void scanFinished() {
        if (entries == null) {
            entries = Installer.listInstallFiles();
        }
        if (entries != null) {
            for (int i = 0; i < entries.size(); i++) {
                list.append(((InstallFileEntry) entries.elementAt(i)).displayName, null);
            }
        }
        synchronized (this) {
            scanDone = true;
        }
        showList();
    }

    private void listFolder() {
        Vector files = AmsStorage.list(folder);
        for (int i = 0; i < files.size(); i++) {
            String name = ((String) files.elementAt(i)).substring(folder.length());
            String lower = name.toLowerCase();
            if (lower.endsWith(".jad") || lower.endsWith(".jar")) {
                list.append(name, null);
            }
        }
    }

    private void showList() {
        if (list.size() > 0) {
            list.addCommand(open);
            list.addCommand(back);
            list.addCommand(info);
            list.setCommandListener(this);
            display.setCurrent(list);
        } else {
            Alert alert = new Alert(Localizer.amsTextNoArgs(49), Localizer.amsTextNoArgs(281),
                    null, AlertType.ERROR);
            alert.setTimeout(Alert.FOREVER);
            display.setCurrent(alert, previous);
        }
    }

    public void commandAction(Command c, Displayable d) {
        if (c == back) {
            display.setCurrent(d == details ? (Displayable) list : previous);
            return;
        }
        int row = list.getSelectedIndex();
        if (row < 0) {
            return;
        }
        String fileFolder;
        String leafName;
        if (folderMode) {
            fileFolder = folder;
            leafName = list.getString(row);
        } else {
            InstallFileEntry entry = (InstallFileEntry) entries.elementAt(row);
            fileFolder = entry.folder;
            leafName = entry.leafName;
        }
        if (c == open || c == List.SELECT_COMMAND) {
            InstallJob job = new InstallJob();
            job.init(fileFolder, fileFolder + leafName, false, SuiteDescriptor.FROM_LOCAL_FILE);
            owner.startTask(leafName, job, false);
        } else if (c == info) {
            folder = fileFolder;
            showDetails(leafName);
        }
    }

    /** The details of a file read from its descriptor or manifest. */
    void showDetails(String leafName) {
        String path = folder + leafName;
        details = AmsUtil.newForm(Localizer.amsTextNoArgs(50) + ": " + leafName);
        DescriptorParser attributes = new DescriptorParser(false);
        String size;
        try {
            if (leafName.toLowerCase().endsWith(".jad")) {
                InputStream in = AmsStorage.openInput(path);
                try {
                    attributes.parseJad(in, "UTF-8");
                } finally {
                    AmsStorage.closeInput(in);
                }
                size = kilobytes(attributes.get(DescriptorParser.JAR_SIZE));
            } else {
                size = Integer.toString((NativeFile.sizeOf(path) + 1023) / 1024);
                byte[] manifest = JarFile.readEntryFromPath(path, "META-INF/MANIFEST.MF",
                        false);
                if (manifest == null) {
                    throw new IOException("META-INF/MANIFEST.MF");
                }
                attributes.parseManifest(new ByteArrayInputStream(manifest));
            }
        } catch (IOException e) {
            String reason = e instanceof InvalidJadException
                    ? ((InvalidJadException) e).getLocalizedText("MIDlet", leafName, false)
                    : e.getMessage();
            Alert alert = new Alert(Localizer.amsTextNoArgs(49),
                    Localizer.amsTextNoArgs(21) + " " + reason, null, AlertType.ERROR);
            alert.setTimeout(Alert.FOREVER);
            display.setCurrent(alert, list);
            return;
        }
        details.append(Localizer.amsTextNoArgs(282) + ": " + attributes.get("MIDlet-Name")
                + "\n");
        details.append(Localizer.amsTextNoArgs(51) + ": " + size + "K\n");
        details.append(Localizer.amsTextNoArgs(52) + ": " + attributes.get("MIDlet-Version")
                + "\n");
        details.append(Localizer.amsTextNoArgs(53) + ": " + attributes.get("MIDlet-Vendor")
                + "\n");
        String configuration = attributes.get("MicroEdition-Configuration");
        String profile = attributes.get("MicroEdition-Profile");
        if (configuration != null && profile != null) {
            details.append(configuration + ", " + profile + "\n");
        }
        if (attributes.get("MIDlet-1") != null) {
            details.append(Localizer.amsTextNoArgs(56) + ":\n");
            for (int n = 1; attributes.get("MIDlet-" + n) != null; n++) {
                String value = attributes.get("MIDlet-" + n);
                int comma = value.indexOf(',');
                details.append("  " + (comma < 0 ? value : value.substring(0, comma)) + "\n");
            }
        }
        details.addCommand(back);
        details.setCommandListener(this);
        display.setCurrent(details);
    }

    /** A byte count's text in kilobytes rounded up; text that is no number stays as it is. */
    static String kilobytes(String bytes) {
        if (bytes == null) {
            return "null";
        }
        try {
            return Integer.toString((Integer.parseInt(bytes) + 1023) / 1024);
        } catch (NumberFormatException e) {
            return bytes;
        }
    }
}
