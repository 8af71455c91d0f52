package com.vorx.ams.install;

import com.vorx.ams.CommandRunner;
import com.vorx.ams.Localizer;
import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.DescriptorTable;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.ams.session.PushDispatcher;
import com.vorx.io.JarEntry;
import com.vorx.io.JarFile;
import com.vorx.io.NativeFile;
import com.vorx.suite.CompileException;
import com.vorx.suite.SuiteCompiler;
import com.vorx.util.PropertyTable;
import com.vorx.util.WriteUtf;
import java.io.IOException;
import java.io.OutputStream;
import java.util.Vector;

/**
 * Turns a URL into an installed, compiled and registered suite. One install runs at a time
 * (the installer's monitor); it walks its job through the install states, each one step:
 * download, parse, check, ask, verify, compile, commit. A step that needs the user's consent
 * leaves a question in the job and returns; running the job again continues after it.
 */
public final class Installer {
    static final int CANCELLED = -1;
    static final int INSTALLED = 25;

    private static Installer instance;

    static {
        CommandRunner.installHook = new CommandLineInstall();
    }

    private SuiteDescriptor current;

    private Installer() {
    }

    public static synchronized Installer getInstance() {
        if (instance == null) {
            instance = new Installer();
        }
        return instance;
    }

    /**
     * Runs the job on: true when the suite is installed, false when the job stopped with a
     * question or was cancelled. A failure throws, its temporary files deleted already.
     */
    public synchronized boolean install(SuiteDescriptor job) throws IOException {
        boolean failed = true;
        try {
            boolean done = run(job);
            failed = false;
            return done;
        } finally {
            if (failed) {
                cleanUp(job);
            }
        }
    }

    private boolean run(SuiteDescriptor job) throws IOException {
        current = job;
        while (job.state < INSTALLED) {
            job.question = null;
            if (job.cancelRequested || InstallInterrupt.stopped()) {
                job.state = CANCELLED;
            }
            if (job.state == CANCELLED) {
                cleanUp(job);
                try {
                    InstallStatusReport.report(job, InstallStatusReport.USER_CANCELLED, false);
                } catch (IOException e) {
                    // The pending reports could not be saved; the job is cancelled all the same.
                }
                return false;
            }
            if (!job.handleStep(this)) {
                step(job);
            }
            if (job.question != null) {
                return false;
            }
        }
        return true;
    }

    /**
     * Cancels the current job: true when this call cancelled it. A job that waits with a
     * question or is being committed is not cancelled.
     */
    public boolean cancel() {
        SuiteDescriptor job = current;
        if (job == null || job.question != null) {
            return false;
        }
        synchronized (job) {
            if (job.committed) {
                return false;
            }
            job.cancelRequested = true;
            if (job.listener != null) {
                job.listener.installCancelled();
            }
        }
        // A blocked read of the download fails once its stream is closed.
        SuiteDownload.closeDownload(job);
        return true;
    }

    /**
     * Deletes the job's temporary files and drops the push registrations it made; those of
     * the installed version stay.
     */
    public void cleanUp(SuiteDescriptor job) {
        closeJar(job);
        if (job.storageName != null) {
            PushDispatcher.dropInstall(job.storageName);
        }
        AmsStorage.delete(job.tempJarPath + SuiteInfo.OPTIMISED_JAR);
        AmsStorage.delete(job.tempJarPath + SuiteInfo.CODE);
        AmsStorage.delete(job.tempJarPath + SuiteInfo.ATTRIBUTES);
        AmsStorage.delete(job.tempJarPath);
    }

    /**
     * Removes an installed suite with its files and record stores; nothing happens for a
     * storage name no suite has. IOException when the suite database could not be written.
     */
    public synchronized void removeSuite(String storageName) throws IOException {
        SuiteRegistry.removeSuite(storageName);
    }

    /**
     * Moves a suite or folder into another folder and writes the database: null when done,
     * else the reason it was not moved.
     */
    public synchronized String moveSuite(SelectorEntry entry, SelectorEntry target) {
        for (SelectorEntry f = target; f != null; f = f.parent) {
            if (f == entry) {
                return Localizer.amsTextNoArgs(39);
            }
        }
        SelectorEntry from = entry.parent;
        SelectorStream.remove(entry);
        SelectorStream.append(entry, target);
        try {
            SelectorStream.write(target);
            return null;
        } catch (IOException e) {
            SelectorStream.remove(entry);
            SelectorStream.append(entry, from);
            return e.getMessage() == null ? e.toString() : e.getMessage();
        }
    }

    /** Removes the suites and folders earlier preinstall runs made. */
    public synchronized void removePreinstalled() {
        SuiteRegistry.removePreinstalled();
    }

    /**
     * The installable files of the storage cards and of the device's file system, in the
     * order found; a JAD and a JAR of the same name found one after the other appear once,
     * as the JAD. Null when there are none.
     */
    public static Vector listInstallFiles() {
        String scan = scanInstallFiles();
        if (scan == null || scan.length() == 0) {
            return null;
        }
        Vector entries = new Vector(10);
        for (int start = 0, end; (end = scan.indexOf(';', start)) >= 0; start = end + 1) {
            InstallFileEntry entry = new InstallFileEntry(scan.substring(start, end));
            int last = entries.size() - 1;
            if (last >= 0 && ((InstallFileEntry) entries.elementAt(last)).displayName
                    .equals(entry.displayName)) {
                if (entry.isJad) {
                    entries.setElementAt(entry, last);
                }
            } else {
                entries.addElement(entry);
            }
        }
        return entries;
    }

    private static native String scanInstallFiles();

    private void step(SuiteDescriptor job) throws IOException {
        switch (job.state) {
        case 0:
            start(job);
            break;
        case 1:
            job.descriptor = SuiteDownload.downloadJad(job);
            job.state = 5;
            break;
        case 2:
            if (!job.jarOnly && !job.force && job.listener != null) {
                job.listener.confirmInstall(job.attributes);
            }
            job.state = 24;
            break;
        case 3:
            SuiteDownload.downloadJar(job, job.jarUrl, job.tempJarPath, 0);
            job.state = 4;
            break;
        case 4:
            job.descriptor = readManifest(job);
            if (job.descriptor == null) {
                throw InstallChecks.fail(job, InstallStatusReport.INVALID_JAR,
                    InvalidJadException.CORRUPT_JAR, null);
            }
            job.state = 5;
            break;
        case 5:
            SuiteRegistry.checkDescriptor(job);
            break;
        case 6:
            job.state = 7;
            break;
        case 7:
            job.state = 2;
            InstallChecks.checkUpdateDomain(job);
            break;
        case 24:
            job.state = 8;
            SuiteRegistry.chooseFolder(this, job);
            break;
        case 8:
            job.state = 10;
            InstallTrust.chooseDomain(job);
            break;
        case 10:
            job.state = 9;
            InstallTrust.checkJadPermissions(job);
            break;
        case 9:
            if (!job.force && job.listener != null) {
                job.listener.confirmTrust(job);
            }
            job.state = 11;
            break;
        case 11:
            InstallChecks.checkStorage(job, AmsStorage.freeSpace());
            job.state = 12;
            break;
        case 12:
            if (job.jarOnly) {
                InstallChecks.checkMidletAttributes(job);
            }
            job.state = job.jarOnly ? 17 : 13;
            break;
        case 13:
            SuiteDownload.downloadJar(job, job.jarUrl, job.tempJarPath, job.jarSize);
            job.state = 14;
            break;
        case 14:
            if (job.signed) {
                InstallTrust.verifyJar(job);
            }
            job.state = 15;
            break;
        case 15:
            InstallChecks.checkManifest(job, readManifest(job));
            job.state = 17;
            break;
        case 17:
            job.state = 18;
            InstallTrust.checkPermissions(job);
            break;
        case 18:
            if (job.memInstall) {
                measureMemory(job);
            }
            job.keepPlainJar = false;
            compile(job);
            job.state = 19;
            break;
        case 19:
            SuiteRegistry.commit(job);
            job.state = INSTALLED;
            break;
        default:
            job.state++;
            break;
        }
    }

    /** The first step: a JAR URL makes a JAR-only job, which must fit the free space. */
    private void start(SuiteDescriptor job) throws IOException {
        if (job.url == null || job.url.length() == 0) {
            throw new InvalidJadException(InvalidJadException.INVALID_JAD_URL);
        }
        if (!PropertyTable.storable(job.originalJadUrl != null ? job.originalJadUrl : job.url)) {
            // The commit keeps it among the suite's attributes, which could not hold it.
            throw new InvalidJadException(InvalidJadException.INVALID_JAD_URL,
                "a URL longer than " + WriteUtf.MAX_BYTES + " bytes");
        }
        if (!job.url.toLowerCase().endsWith(".jar")) {
            job.state = 1;
            return;
        }
        job.jarOnly = true;
        if (SuiteUrl.isFile(job.url)) {
            String path = SuiteUrl.filePath(job.url);
            if (AmsStorage.exists(path)) {
                long size = NativeFile.sizeOf(path);
                if (size > AmsStorage.freeSpace()) {
                    throw InstallChecks.fail(job, InstallStatusReport.INSUFFICIENT_MEMORY,
                        InvalidJadException.INSUFFICIENT_STORAGE, InstallChecks.kilobytes(size));
                }
            }
        }
        if (job.jarUrl == null) {
            job.jarUrl = job.url;
        }
        job.state = 3;
    }

    /**
     * The manifest of the downloaded JAR, or null when the JAR cannot be read or its manifest
     * is larger than a descriptor may be. The JAR stays open in the job for the compile.
     */
    private static byte[] readManifest(SuiteDescriptor job) {
        closeJar(job);
        try {
            job.jar = JarFile.openPath(job.tempJarPath);
            JarEntry manifest = job.jar.findEntry("META-INF/MANIFEST.MF", false);
            if (manifest == null || manifest.size < 0 || manifest.size > DescriptorTable.MAX_BYTES
                    || manifest.compressedSize < 0
                    || manifest.compressedSize > DescriptorTable.MAX_BYTES) {
                return null;
            }
            return job.jar.readEntryBytes(manifest, null, true);
        } catch (IOException e) {
            return null;
        }
    }

    /** Closes the job's JAR, when open. */
    private static void closeJar(SuiteDescriptor job) {
        if (job.jar != null) {
            try {
                job.jar.close();
            } catch (IOException e) {
                // closing only
            }
            job.jar = null;
        }
    }

    /** Prints how small a heap still lets the suite compile ("-memInstall"). */
    private void measureMemory(final SuiteDescriptor job) {
        MemoryMeasurement.measure(new MemoryMeasurement.Compile() {
            public void run() throws IOException {
                compile(job);
            }
        });
    }

    /**
     * Compiles the suite's classes into the temporary compiled-code store and writes the
     * load-optimised copy of its JAR, both beside the temporary JAR. An I/O failure (a full
     * volume) keeps the plain JAR instead: the suite is then compiled when it starts.
     */
    private void compile(SuiteDescriptor job) throws IOException {
        if (job.listener != null) {
            job.listener.showStatus(266, true);
        }
        OutputStream out = null;
        try {
            // The JAR the manifest was read from (a measuring compile closed it already).
            JarFile jar = job.jar != null ? job.jar : JarFile.openPath(job.tempJarPath);
            job.jar = jar;
            SuiteCompiler.compileToStore(jar, job.tempJarPath + SuiteInfo.CODE, job.listener);
            if (!job.cancelRequested) {
                if (job.listener != null) {
                    job.listener.showStatus(267, true);
                }
                // The copy keeps the class files, so the suite can be compiled again from it
                // when its store is lost or was written by another build of the runtime.
                JarEntry[] entries = jar.entries();
                for (int i = 0; i < entries.length; i++) {
                    entries[i].classTaken = false;
                }
                out = AmsStorage.openOutput(job.tempJarPath + SuiteInfo.OPTIMISED_JAR);
                if (!JarFile.writeLoadOptimizedCopy(jar, out, 5, job.listener)) {
                    throw new InvalidJadException(InvalidJadException.COMPILE_FAILED);
                }
                // A close that fails left the copy unstored: the plain JAR is kept.
                out.close();
            }
        } catch (CompileException e) {
            throw new InvalidJadException(InvalidJadException.COMPILE_FAILED);
        } catch (OutOfMemoryError e) {
            // The compiled code passing a limit of the device carries the limit as its message.
            throw new InvalidJadException(InvalidJadException.COMPILE_OUT_OF_MEMORY,
                e.getMessage());
        } catch (Error e) {
            // The compile ends in an Error when a class entry cannot be read (a wrong CRC,
            // data that does not inflate to the size the directory gives): a damaged JAR.
            throw InstallChecks.fail(job, InstallStatusReport.INVALID_JAR,
                InvalidJadException.CORRUPT_JAR, e.getMessage());
        } catch (InvalidJadException e) {
            throw e;
        } catch (IOException e) {
            job.keepPlainJar = true;
        } finally {
            AmsStorage.closeOutput(out);
            closeJar(job);
        }
    }
}
