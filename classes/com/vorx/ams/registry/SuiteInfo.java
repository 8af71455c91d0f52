package com.vorx.ams.registry;

import com.vorx.ams.CommandState;
import com.vorx.ams.Main;
import com.vorx.io.JarFile;
import com.vorx.io.SeekableInputStream;
import com.vorx.security.SuitePermissions;
import com.vorx.security.SuiteSecurityRecord;
import com.vorx.suite.CompileException;
import com.vorx.suite.SuiteAnswers;
import com.vorx.suite.SuiteClassLoader;
import com.vorx.suite.SuiteCompiler;
import com.vorx.util.ProgressListener;
import com.vorx.util.PropertyTable;
import java.io.IOException;
import java.io.InputStream;

/**
 * An installed suite opened for use: its attributes, its archive, its compiled code and its
 * permissions. Every file of the suite lies in the base directory under a name that begins
 * with its storage name: "suite.jar" the archive, ".jah" its load-optimised copy (used when
 * present), ".obj" the compiled code, "suite.utf" the attributes (writeUTF key and value
 * pairs), and its record stores.
 */
public class SuiteInfo extends SuiteSecurityRecord {
    public static final String JAR = "suite.jar";
    public static final String OPTIMISED_JAR = ".jah";
    public static final String CODE = ".obj";
    public static final String ATTRIBUTES = "suite.utf";

    public static boolean traceErrors = true;

    /** The attributes stored at install: descriptor and manifest. */
    public final DescriptorParser attributes = new DescriptorParser(false);
    /** The class of the MIDlet to run, or null. */
    public final String mainClass;
    /** The name of the MIDlet that runs, as the suite database has it, or null. */
    public final String midletName;
    public final String storageName;
    public final String storagePath;
    public final SelectorEntry entry;
    public JarFile jar;

    /** Why the suite's code could not be loaded at its launch, or null. */
    public Throwable codeFailure;
    /** The first error a life-cycle call of one of its MIDlets ended with this session, or null. */
    public Throwable midletFailure;
    /** The text of what made its MIDlet fail to be made, made in its session, or null. */
    public String creationFailure;

    /** The archive of a built-in record given by path, or null. */
    private final String archivePath;

    public SuiteInfo(SelectorEntry suite, SelectorEntry midlet) {
        entry = suite;
        storageName = suite.root;
        storagePath = AmsStorage.suiteDirectory(suite);
        mainClass = midlet == null ? null : midlet.className;
        midletName = midlet == null ? null : midlet.name;
        archivePath = null;
        loadAttributes();
    }

    private SuiteInfo(String storageName, String className, String archive) {
        entry = new SelectorEntry(SelectorEntry.SUITE, className);
        entry.root = storageName;
        this.storageName = storageName;
        storagePath = AmsStorage.path(storageName);
        mainClass = className;
        midletName = null;
        archivePath = archive;
        loadImageManifest();
    }

    /** A built-in record's attributes: the class image's own manifest. */
    private void loadImageManifest() {
        InputStream manifest = SuiteInfo.class.getResourceAsStream("/META-INF/MANIFEST.MF");
        try {
            attributes.parseManifest(manifest);
        } catch (IOException e) {
            trace(e);
        } finally {
            try {
                manifest.close();
            } catch (IOException e) {
                trace(e);
            }
        }
    }

    /**
     * A suite that is not installed: the manager ("manager_") or a class run by name
     * ("runclass_"), with the archive at a device path or none.
     */
    public static SuiteInfo builtIn(String storageName, String className, String archive) {
        return new SuiteInfo(storageName, className, archive);
    }

    /** Whether this is a built-in record rather than an installed suite. */
    public boolean isBuiltIn() {
        return entry.parent == null && SelectorStream.findSuite(storageName) != entry;
    }

    /** Reads the attribute file; a missing or damaged one leaves fewer attributes. */
    public void loadAttributes() {
        try {
            attributes.load(AmsStorage.openDataInput(storagePath + ATTRIBUTES));
        } catch (IOException e) {
            trace(e);
        }
    }

    /** Writes a suite's attribute table to the attribute file at its storage path. */
    public static void storeAttributes(PropertyTable table, String storagePath)
            throws IOException {
        table.store(AmsStorage.openDataOutput(storagePath + ATTRIBUTES));
    }

    public String getAttribute(String name) {
        return attributes.get(name);
    }

    /** Opens the archive: the load-optimised copy when there is one; jar stays null on failure. */
    public void openJar() {
        String path = archivePath;
        if (path == null) {
            path = storagePath + OPTIMISED_JAR;
            if (!AmsStorage.exists(path)) {
                path = storagePath + JAR;
            }
        }
        try {
            jar = JarFile.openPath(path);
        } catch (IOException e) {
            closeJar();
        }
    }

    public void closeJar() {
        try {
            if (jar != null) {
                jar.close();
            }
        } catch (IOException e) {
            System.out.println(getClass().getName() + ": Caught exception while cleaning up.");
            e.printStackTrace();
        }
        jar = null;
    }

    /**
     * Makes the suite's classes live: from its compiled code, or compiled from the archive
     * now when the compiled code is missing or unusable. Compiled code that another build of
     * the runtime wrote (the suite was installed before a runtime update) is compiled again
     * from the archive, whose load-optimised copy keeps the class files, and the store is
     * replaced; when the new store cannot be written the suite runs from a compile into
     * memory. A compile reports its progress to the listener, 0 first.
     */
    public void loadCode(ProgressListener listener) throws CompileException, IOException {
        openJar();
        if (jar == null) {
            throw new IOException(storagePath + JAR);
        }
        String store = storagePath + CODE;
        try {
            SuiteCompiler.loadStore(jar, store);
        } catch (CompileException e) {
            if (e.reason == SuiteAnswers.STORE_UNUSABLE) {
                listener.progress(0);
                SuiteCompiler.compileInMemory(jar, listener, 0);
            } else if (e.reason == SuiteAnswers.STORE_OF_ANOTHER_BUILD) {
                listener.progress(0);
                recompile(store, listener);
            } else {
                throw e;
            }
        }
    }

    /** Compiles the archive into the store at its path again and loads it. */
    private void recompile(String store, ProgressListener listener)
            throws CompileException, IOException {
        try {
            SuiteCompiler.compileToStore(jar, store, listener);
        } catch (IOException e) {
            trace(e);
            SuiteCompiler.compileInMemory(jar, listener, 0);
            return;
        }
        SuiteCompiler.loadStore(jar, store);
    }

    public void close() {
        SuiteClassLoader.setResourceLoader(null);
        closeJar();
    }

    /** A resource of the archive ("/" at the start dropped), or null. */
    public byte[] getResourceBytes(String name) {
        if (name.startsWith("/")) {
            name = name.substring(1);
        }
        try {
            if (jar != null) {
                return jar.readEntryFully(name, false);
            }
            return JarFile.readEntryFromStream(
                    (SeekableInputStream) AmsStorage.openInput(storagePath + OPTIMISED_JAR), name,
                    false);
        } catch (IOException e) {
            trace(e);
            return null;
        }
    }

    public int storageSize() {
        return entry.storageSize();
    }

    public String getJadUrl() {
        return attributes.get("MIDlet-Jad-URL");
    }

    /** Signed exactly when the attributes hold a JAR signature, even an empty one. */
    public boolean isSigned() {
        return attributes.get("MIDlet-Jar-RSA-SHA1") != null;
    }

    /**
     * The suite's permissions, made on first use: for the domain forced on the command line
     * when it differs from the suite's (without its stored choices), else for the suite's
     * domain with its stored choices. A grant for this run is recorded at once.
     */
    public SuitePermissions getPermissions() {
        if (permissions == null) {
            CommandState state = Main.state;
            String forced = state == null ? null : state.domain;
            if (forced != null && !forced.equals(entry.domain)) {
                permissions = new SuitePermissions(forced, null, null);
            } else {
                permissions = new SuitePermissions(entry.domain, entry.permissions,
                        entry.fgPermissions);
            }
            if (state != null && state.grantThisRun) {
                try {
                    permissions.setGroupSetting(0, SuitePermissions.SESSION, entry);
                } catch (IOException e) {
                    trace(e);
                }
            }
        }
        return permissions;
    }

    /** Records a user's answer for a group and writes it into the suite database. */
    public void setPermission(int group, int answer) throws IOException {
        getPermissions().setGroupSetting(group, answer, entry);
    }

    public String getSignerText() {
        return entry.signingInfo == null ? "" : entry.signingInfo;
    }

    private static void trace(Exception e) {
        if (traceErrors) {
            e.printStackTrace();
        }
    }
}
