package com.vorx.ams.install;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.DescriptorParser;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.io.JarFile;
import com.vorx.security.SignerRecord;
import com.vorx.security.SuitePermissions;
import java.io.IOException;
import java.io.InputStream;
import javax.microedition.io.Connection;

/**
 * An install job: what is being installed and how far the install has come. The installer
 * walks it through its states; a question stops it until the caller runs it again.
 */
public class SuiteDescriptor {
    /** Origins of a job. Only the preinstall folder changes what the installer does. */
    public static final int FROM_COMMAND_LINE = 1;
    public static final int FROM_LINK_FINDER = 2;
    public static final int FROM_LOCAL_FILE = 4;
    public static final int FROM_UPDATE = 8;
    public static final int FROM_PREINSTALL = 0x10;
    public static final int FROM_TEST_RUNNER = 0x20;
    public static final int FROM_TASK_MANAGER = 0x800;

    /** Name of the temporary download under the base directory. */
    static final String TEMP_NAME = "t.p";

    public int flags;
    /** Where the server published the JAD when the URL installed from is a local copy. */
    public String originalJadUrl;
    int state;
    public boolean cancelRequested;
    boolean committed;
    InvalidJadException question;
    String url;
    /** MIDlet-Jad-URL of the suite being replaced. */
    String installedJadUrl;
    public String jarUrl;
    public boolean force;
    byte[] descriptor;
    String jadCharset;
    DescriptorParser attributes;
    public String userName;
    public String password;
    String suiteName;
    String storageName;
    boolean signed;
    /** The signer and root a verified certificate chain gave; filled by the verification. */
    public final SignerRecord signer = new SignerRecord();
    /** Set once a chain verified (the text of the chains that failed before it). */
    String verifiedChain;
    public String domain;
    String permissionState;
    String tempJarPath;
    /**
     * The downloaded JAR, open from the read of its manifest until the compile and the copy
     * are done (or the job is cleaned up), so that its directory is read once.
     */
    JarFile jar;
    boolean jarOnly;
    public int jarSize;
    public InstallListener listener;
    public boolean hidden;
    /** Redirects stay on the server of the URL the user said yes to (a suite's request). */
    public boolean sameServer;
    boolean local;
    boolean sameSource;
    public boolean memInstall;
    boolean keepPlainJar;
    /** The installed suite of the same name and vendor, which the job updates, or null. */
    SelectorEntry installed;
    SuiteInfo installedInfo;
    public SelectorEntry targetFolder;
    SuitePermissions permissions;
    /** The suite's entry once registered. */
    SelectorEntry registered;
    /** The last status reported for the job, -1 before any. */
    int status = -1;
    /** The "902 User Cancelled" report kept pending while the install runs, or null. */
    InstallStatusReport placeholder;
    /** The network download that runs now, which cancel closes. */
    volatile Connection connection;
    volatile InputStream input;

    /** A job for the URL, starting at the first state. */
    public void init(String url, boolean force, int flags) {
        this.url = url;
        this.force = force;
        this.flags = flags;
        int slash = url == null ? -1 : url.lastIndexOf('/');
        suiteName = slash < 0 || slash == url.length() - 1 ? url : url.substring(slash + 1);
        tempJarPath = AmsStorage.path(TEMP_NAME);
        jarSize = -1;
        state = 0;
    }

    /** Performs the step of the current state itself; false leaves it to the installer. */
    boolean handleStep(Installer installer) throws IOException {
        return false;
    }

    public String getUrl() {
        return url;
    }

    public String getSuiteName() {
        return suiteName;
    }

    public String getStorageName() {
        return storageName;
    }

    public DescriptorParser getAttributes() {
        return attributes;
    }

    /** The question that stopped the job, or null. */
    public InvalidJadException getQuestion() {
        return question;
    }

    /** The status line last reported for the job, or "" when none was. */
    public String getStatusLine() {
        return status < 0 ? "" : InstallStatusReport.statusLine(status);
    }
}
