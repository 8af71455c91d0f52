package com.vorx.ams.install;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.DescriptorParser;
import com.vorx.ams.registry.InvalidJadException;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * An install job for a file in a local folder: the JAD is read from the file, and the JAR is
 * copied from the same folder when a file of its name lies there, else downloaded from its
 * URL.
 */
public class InstallJob extends SuiteDescriptor {
    /** The folder of the file, ending with "/". */
    String folder;
    /** The JAR beside the JAD, or null. */
    String localJarPath;

    /**
     * A job for the file at path in folder; its URL is "file:///" + path, with '/' for each
     * backslash, the device's other separator (a path \Windows\x.jad has the URL
     * file:////Windows/x.jad).
     */
    public void init(String folder, String path, boolean force, int flags) {
        init("file:///" + path.replace('\\', '/'), force, flags);
        originalJadUrl = url;
        this.folder = folder.endsWith("/") ? folder : folder + "/";
        local = true;
    }

    boolean handleStep(Installer installer) throws IOException {
        switch (state) {
        case 1:
            descriptor = readFile(url.substring(8));
            progress();
            state = 5;
            return true;
        case 2:
            findLocalJar();
            return false;
        case 3:
            copy(url.substring(8), 0);
            state = 4;
            return true;
        case 13:
            if (localJarPath == null) {
                return false;
            }
            copy(localJarPath, jarSize);
            state = 14;
            return true;
        default:
            return false;
        }
    }

    /** The JAR named by the JAD's URL, looked for in the JAD's folder. */
    private void findLocalJar() {
        String jar = attributes == null ? null : attributes.get(DescriptorParser.JAR_URL);
        if (jar == null) {
            return;
        }
        if (!jar.endsWith("/")) {
            String name = SuiteUrl.unescape(jar.substring(jar.lastIndexOf('/') + 1));
            String candidate = folder + name;
            if (AmsStorage.exists(candidate)) {
                localJarPath = candidate;
            }
        }
        if (localJarPath == null) {
            local = false;
        }
    }

    private byte[] readFile(String path) throws IOException {
        InputStream in;
        try {
            in = AmsStorage.openInput(path);
        } catch (IOException e) {
            throw new InvalidJadException(InvalidJadException.LOCAL_JAD_NOT_FOUND, path);
        }
        try {
            SuiteDownload.DescriptorBuffer out = new SuiteDownload.DescriptorBuffer(this);
            SuiteDownload.copyStream(this, in, out, 0, true, -1);
            return out.toByteArray();
        } finally {
            AmsStorage.closeInput(in);
        }
    }

    /**
     * Copies the JAR at path to the temporary JAR; with an expected size (the JAD's) a JAR of
     * another size is refused, as a download of it would be.
     */
    private void copy(String path, int expected) throws IOException {
        InputStream in;
        try {
            in = AmsStorage.openInput(path);
        } catch (IOException e) {
            throw InstallChecks.fail(this, InstallStatusReport.INVALID_JAR,
                InvalidJadException.LOCAL_JAR_NOT_FOUND, path);
        }
        OutputStream out = null;
        try {
            out = AmsStorage.openOutput(tempJarPath);
            SuiteDownload.copyStream(this, in, out, expected, true, -1);
            SuiteDownload.closeWritten(out, expected);
        } catch (InvalidJadException e) {
            if (e.getReason() == InvalidJadException.JAR_SIZE_MISMATCH) {
                throw InstallChecks.fail(this, InstallStatusReport.JAR_SIZE_MISMATCH, e);
            } else if (e.getReason() == InvalidJadException.DOWNLOAD_FULL) {
                throw InstallChecks.fail(this, InstallStatusReport.INSUFFICIENT_MEMORY, e);
            }
            throw e;
        } finally {
            AmsStorage.closeInput(in);
            AmsStorage.closeOutput(out);
        }
        progress();
    }

    private void progress() {
        if (listener != null) {
            listener.progress(100);
        }
    }
}
