package com.vorx.ams.install;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.DescriptorParser;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.ams.session.PushDispatcher;
import com.vorx.rms.RecordFile;
import com.vorx.security.SecurityPolicy;
import java.io.IOException;
import java.util.Vector;

/**
 * The installer's changes of the suite database and of the suites' files: finding the suite
 * a job updates, committing a job, registering a suite and removing one.
 *
 * An update commits into the suite's own names only once the new files are complete: the
 * installed version's files are moved aside first and put back, with its database entry,
 * when anything of the commit fails, so a failed update leaves the installed version, its
 * record stores and its settings as they were.
 */
final class SuiteRegistry {
    /** The files a commit writes, after the storage name. */
    private static final String[] SUITE_FILES = {
        SuiteInfo.JAR, SuiteInfo.OPTIMISED_JAR, SuiteInfo.CODE, SuiteInfo.ATTRIBUTES};
    /** Where an update keeps the installed version's files until it has committed. */
    private static final String BACKUP_NAME = "b.p";

    private SuiteRegistry() {
    }

    /**
     * Parses and checks the descriptor, finds the installed suite of the same name and
     * vendor, and asks about replacing it (unless forced).
     */
    static void checkDescriptor(SuiteDescriptor job) throws IOException {
        InstallChecks.parseDescriptor(job);
        DescriptorParser table = job.attributes;
        job.installed = SelectorStream.findSuiteByVendorName(table.get(DescriptorParser.VENDOR),
            table.get(DescriptorParser.NAME));
        if (job.installed != null) {
            job.installedInfo = new SuiteInfo(job.installed, null);
            job.storageName = job.installed.root;
        } else {
            job.storageName = SelectorStream.newStorageName();
        }
        InstallChecks.checkJadAttributes(job);
        if (!job.signed && job.installed != null
                && job.installedInfo.getAttribute(DescriptorParser.SIGNATURE) != null) {
            throw InstallChecks.fail(job, InstallStatusReport.AUTHORIZATION_FAILURE,
                InvalidJadException.UNSIGNED_REPLACES_SIGNED, null);
        }
        job.state = 6;
        if (job.installed == null) {
            return;
        }
        job.installedJadUrl = job.installedInfo.getJadUrl();
        job.sameSource = isSameSource(job.installedInfo, job);
        if (!job.force) {
            String installed = job.installedInfo.getAttribute(DescriptorParser.VERSION);
            String version = table.get(DescriptorParser.VERSION);
            int order = DescriptorParser.compareVersions(version, installed);
            int reason = order < 0 ? InvalidJadException.OLD_VERSION : order > 0
                ? InvalidJadException.NEW_VERSION : InvalidJadException.ALREADY_INSTALLED;
            job.question = new InvalidJadException(reason, installed, version);
        }
    }

    /** The folder of the suite: the installed suite's for an update, else the chosen one. */
    static void chooseFolder(Installer installer, SuiteDescriptor job) {
        SelectorEntry folder;
        if (job.installed != null) {
            folder = job.installed.parent;
        } else if (job.listener == null || job.force) {
            folder = SelectorStream.rootFolder();
        } else {
            folder = job.listener.chooseFolder();
        }
        if (folder == null) {
            installer.cancel();
            return;
        }
        job.tempJarPath = AmsStorage.path(SuiteDescriptor.TEMP_NAME);
        job.targetFolder = folder;
    }

    /** Moves the job's files into place and registers the suite. */
    static void commit(SuiteDescriptor job) throws IOException {
        if (job.storageName == null) {
            job.storageName = SelectorStream.newStorageName();
        }
        DescriptorParser table = job.attributes;
        table.put(InstallChecks.JAD_URL, job.originalJadUrl != null ? job.originalJadUrl
            : job.url);
        synchronized (job) {
            if (job.cancelRequested) {
                throw InstallChecks.fail(job, InstallStatusReport.USER_CANCELLED,
                    InvalidJadException.CANCELLED, null);
            }
            if (job.listener != null) {
                job.listener.commitStarting();
            }
            job.committed = true;
        }
        String temp = job.tempJarPath;
        storeSignerAttributes(job);
        try {
            SuiteInfo.storeAttributes(table, temp);
        } catch (IOException e) {
            throw storageFailed(job, e);
        }
        if (job.keepPlainJar) {
            AmsStorage.delete(temp + SuiteInfo.CODE);
            AmsStorage.delete(temp + SuiteInfo.OPTIMISED_JAR);
        } else {
            AmsStorage.delete(temp);
        }
        String path = AmsStorage.path(job.storageName);
        String backup = AmsStorage.path(BACKUP_NAME);
        SelectorEntry saved = null;
        if (job.installed != null) {
            saved = copyOf(job.installed);
            moveFiles(path, backup);
        }
        try {
            if (job.keepPlainJar) {
                AmsStorage.rename(temp, path + SuiteInfo.JAR);
            } else {
                AmsStorage.rename(temp + SuiteInfo.OPTIMISED_JAR, path + SuiteInfo.OPTIMISED_JAR);
                AmsStorage.rename(temp + SuiteInfo.CODE, path + SuiteInfo.CODE);
            }
            AmsStorage.rename(temp + SuiteInfo.ATTRIBUTES, path + SuiteInfo.ATTRIBUTES);
            reserveData(job, path);
            job.registered = registerSuite(job);
        } catch (IOException e) {
            rollBack(job, path, backup, saved);
            throw storageFailed(job, e);
        } catch (RuntimeException e) {
            rollBack(job, path, backup, saved);
            throw e;
        }
        for (int i = 0; i < SUITE_FILES.length; i++) {
            AmsStorage.delete(backup + SUITE_FILES[i]);
        }
        if (job.installedJadUrl != null) {
            HostCopies.discard(job.installedJadUrl);
        }
        PushDispatcher.commit(job.storageName, true);
        if (job.installed != null && !job.sameSource && job.listener != null
                && !job.listener.keepData()) {
            RecordFile.deleteAll(path);
        }
        try {
            InstallStatusReport.report(job, InstallStatusReport.SUCCESS, true);
        } catch (IOException e) {
            // Delivery never fails an install: the suite stays, its report may be lost.
        }
    }

    /**
     * A commit's write that failed (the attributes, the reserved record store, the database):
     * the storage's failure, reported as a failed write of the JAR is.
     */
    private static InvalidJadException storageFailed(SuiteDescriptor job, IOException e) {
        if (e instanceof InvalidJadException) {
            return (InvalidJadException) e;
        }
        return InstallChecks.fail(job, InstallStatusReport.INSUFFICIENT_MEMORY,
            SuiteDownload.storageFailed(e, 0));
    }

    /** Reserves MIDlet-Data-Size bytes for a suite that has no record stores yet. */
    private static void reserveData(SuiteDescriptor job, String path) throws IOException {
        String text = job.attributes.get(InstallChecks.DATA_SIZE);
        int size = 0;
        try {
            size = text == null ? 0 : Integer.parseInt(text);
        } catch (NumberFormatException e) {
            size = 0;
        }
        if (size > 0 && RecordFile.listNames(path) == null) {
            RecordFile.openForSuite(path, size);
        }
    }

    private static void rollBack(SuiteDescriptor job, String path, String backup,
            SelectorEntry saved) {
        if (saved == null) {
            // The commit may have failed before the suite had an entry: its files go first.
            deleteFiles(job.storageName);
            try {
                removeSuite(job.storageName);
            } catch (IOException e) {
                // The database file never held the new suite.
            }
            return;
        }
        for (int i = 0; i < SUITE_FILES.length; i++) {
            AmsStorage.delete(path + SUITE_FILES[i]);
        }
        moveFiles(backup, path);
        restore(job.installed, saved);
        try {
            SelectorStream.write(job.installed);
        } catch (IOException e) {
            // The database file was not changed by the failed write either.
        }
    }

    /** Renames each suite file that exists from one prefix to the other. */
    private static void moveFiles(String from, String to) {
        for (int i = 0; i < SUITE_FILES.length; i++) {
            if (AmsStorage.exists(from + SUITE_FILES[i])) {
                try {
                    AmsStorage.rename(from + SUITE_FILES[i], to + SUITE_FILES[i]);
                } catch (IOException e) {
                    // Left under its name; the commit replaces or keeps it.
                }
            }
        }
    }

    /** The signer of a signed suite, kept with its attributes for the information screens. */
    private static void storeSignerAttributes(SuiteDescriptor job) {
        if (job.signer.signer != null) {
            job.attributes.put("::Signer", job.signer.signerSubject);
            job.attributes.put("::SignerIssuer", job.signer.signerIssuer);
            job.attributes.put("::SignerSerNo", job.signer.signerSerialNumber);
            job.attributes.put("::AuthorisOr", job.signer.rootSubject);
        }
    }

    /** Creates or updates the suite's entry and its MIDlet entries, then writes the database. */
    static SelectorEntry registerSuite(SuiteDescriptor job) throws IOException {
        DescriptorParser table = job.attributes;
        SelectorEntry suite = job.listener != null && job.targetFolder != null
            ? SelectorStream.findSuiteIn(job.targetFolder, job.storageName, true)
            : SelectorStream.findOrCreateSuite(job.storageName, true);
        if ((job.flags & SuiteDescriptor.FROM_PREINSTALL) != 0
                || (SecurityPolicy.domainIndex(job.domain) != 0
                    && table.get("MIDlet-PreInstalled") != null)) {
            suite.preinstalled = true;
            suite.removable = false;
        }
        suite.hidden = job.hidden;
        suite.realName = job.suiteName != null ? job.suiteName : job.storageName;
        suite.name = suite.realName;
        suite.vendor = table.get(DescriptorParser.VENDOR);
        suite.version = table.get(DescriptorParser.VERSION);
        suite.domain = job.domain;
        suite.permissions = job.permissionState;
        suite.rootKeyHash = job.signed ? job.signer.rootKeyHash : null;
        suite.rootCertHash = job.signed ? job.signer.rootFingerprint : null;
        suite.signingInfo = job.signed ? job.signer.signingInfo : null;
        suite.installTime = System.currentTimeMillis();
        suite.icon = table.get("MIDlet-Icon");
        suite.firstChild = null;
        suite.childCount = 0;
        for (int n = 1; ; n++) {
            String value = table.get("MIDlet-" + n);
            if (value == null) {
                break;
            }
            String[] parts = InstallChecks.splitMidlet(value);
            SelectorEntry midlet = new SelectorEntry(SelectorEntry.MIDLET, parts[0]);
            midlet.removable = suite.removable;
            midlet.preinstalled = suite.preinstalled;
            midlet.index = n;
            midlet.icon = parts[1].length() > 0 ? parts[1] : null;
            midlet.className = parts[2];
            SelectorStream.append(midlet, suite);
        }
        SelectorStream.write(suite);
        return suite;
    }

    /**
     * Removes a suite: every file of its storage (record stores included), then its entry,
     * written to the database at once, then the host files it was installed from. Nothing happens for a storage name no suite has.
     * IOException when the database could not be written: the entry then stays, without
     * its files, so that the removal can be repeated.
     */
    static void removeSuite(String storageName) throws IOException {
        SelectorEntry suite = SelectorStream.findSuite(storageName);
        if (suite == null) {
            return;
        }
        SuiteInfo info = new SuiteInfo(suite, null);
        String deleteNotify = info.getAttribute(InstallChecks.DELETE_NOTIFY);
        String source = info.getJadUrl();
        deleteFiles(storageName);
        PushDispatcher.flagSuite(storageName, false);
        SelectorEntry parent = suite.parent;
        SelectorStream.remove(suite);
        try {
            SelectorStream.write(parent);
        } catch (IOException e) {
            SelectorStream.append(suite, parent);
            throw e;
        }
        HostCopies.discard(source);
        if (deleteNotify != null) {
            // Posted at the next resend of the pending reports.
            InstallStatusReport.add(deleteNotify, null, 1, InstallStatusReport.DELETION_LINE);
        }
    }

    /** Deletes every file of a storage name, record stores included. */
    private static void deleteFiles(String storageName) {
        String path = AmsStorage.path(storageName);
        RecordFile.deleteAll(path);
        Vector files = AmsStorage.list(path);
        for (int i = 0; i < files.size(); i++) {
            AmsStorage.delete((String) files.elementAt(i));
        }
    }

    /**
     * Removes every preinstalled suite that is not linked in, hidden ones included, then
     * unlinks every visible preinstalled folder that is not linked in; the folders leave the
     * database file with its next write.
     */
    static void removePreinstalled() {
        Vector suites = SelectorStream.listAllSuites();
        for (int i = 0; i < suites.size(); i++) {
            SelectorEntry suite = (SelectorEntry) suites.elementAt(i);
            if (suite.preinstalled && !suite.linkedIn) {
                try {
                    removeSuite(suite.root);
                } catch (IOException e) {
                    // Its entry stays, as the database file still lists it.
                }
            }
        }
        Vector folders = SelectorStream.listFolders(null);
        for (int i = 0; i < folders.size(); i++) {
            SelectorEntry folder = (SelectorEntry) folders.elementAt(i);
            if (folder.parent != null && folder.preinstalled && !folder.linkedIn) {
                SelectorStream.remove(folder);
            }
        }
    }

    /**
     * Whether an update comes from where the installed version came from: the same JAR
     * signature, JAD location or JAR location.
     */
    static boolean isSameSource(SuiteInfo installed, SuiteDescriptor job) {
        String signature = installed.getAttribute(DescriptorParser.SIGNATURE);
        if (signature != null
                && signature.equals(job.attributes.get(DescriptorParser.SIGNATURE))) {
            return true;
        }
        String jadUrl = installed.getAttribute(InstallChecks.JAD_URL);
        String url = job.originalJadUrl != null ? job.originalJadUrl : job.url;
        if (jadUrl != null && url != null && sameLocation(jadUrl, url)) {
            return true;
        }
        String jarUrl = installed.getAttribute(DescriptorParser.JAR_URL);
        return jarUrl != null && job.jarUrl != null && sameLocation(jarUrl, job.jarUrl);
    }

    /** Same scheme, host and path, ignoring case; two missing parts are equal. */
    static boolean sameLocation(String a, String b) {
        SuiteUrl x = SuiteUrl.parse(a);
        SuiteUrl y = SuiteUrl.parse(b);
        return equalIgnoringCase(x.scheme, y.scheme) && equalIgnoringCase(x.host, y.host)
            && equalIgnoringCase(x.path, y.path);
    }

    private static boolean equalIgnoringCase(String a, String b) {
        return a == null ? b == null : b != null && a.toLowerCase().equals(b.toLowerCase());
    }

    /** The fields registration changes, kept to put back after a failed update. */
    private static SelectorEntry copyOf(SelectorEntry entry) {
        SelectorEntry copy = new SelectorEntry(entry.kind, entry.name);
        copyFields(copy, entry);
        return copy;
    }

    private static void restore(SelectorEntry entry, SelectorEntry from) {
        copyFields(entry, from);
        for (SelectorEntry child = entry.firstChild; child != null; child = child.next) {
            child.parent = entry;
        }
    }

    private static void copyFields(SelectorEntry entry, SelectorEntry from) {
        entry.preinstalled = from.preinstalled;
        entry.removable = from.removable;
        entry.hidden = from.hidden;
        entry.realName = from.realName;
        entry.name = from.name;
        entry.vendor = from.vendor;
        entry.version = from.version;
        entry.domain = from.domain;
        entry.permissions = from.permissions;
        entry.installTime = from.installTime;
        entry.icon = from.icon;
        entry.firstChild = from.firstChild;
        entry.childCount = from.childCount;
    }
}
