package com.vorx.ams;

import com.vorx.io.NativeFile;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * Fetches a suite's JAD into memory and its JAR into the temporary download file. Only
 * "file:///" URLs are served here: the text after those eight characters is a device path,
 * so an absolute path takes four slashes. Network URLs fail as a server that cannot be
 * reached until the device has HTTP connections.
 */
final class SuiteDownload {
    private static final int BUFFER_SIZE = 1024;
    /** Below this many free bytes a failed write counts as a full volume. */
    private static final int FULL_VOLUME = 4096;

    private SuiteDownload() {
    }

    /** The JAD of the job's URL; one larger than a descriptor may be is refused (906). */
    static byte[] downloadJad(SuiteDescriptor job) throws IOException {
        DescriptorBuffer out = new DescriptorBuffer(job);
        download(job, job.url, out, InvalidJadException.JAD_SERVER_NOT_FOUND,
            SuiteUrl.isFile(job.url) ? InvalidJadException.LOCAL_JAD_NOT_FOUND
                : InvalidJadException.JAD_NOT_FOUND, 0);
        return out.toByteArray();
    }

    /**
     * A descriptor in memory, refused (reason 29, status 906) as soon as it grows past
     * DescriptorTable.MAX_BYTES, before the rest is read.
     */
    static final class DescriptorBuffer extends OutputStream {
        private final SuiteDescriptor job;
        private final ByteArrayOutputStream bytes = new ByteArrayOutputStream(BUFFER_SIZE);

        DescriptorBuffer(SuiteDescriptor job) {
            this.job = job;
        }

        public void write(int b) throws IOException {
            grow(1);
            bytes.write(b);
        }

        public void write(byte[] b, int off, int len) throws IOException {
            grow(len);
            bytes.write(b, off, len);
        }

        private void grow(int n) throws InvalidJadException {
            if (bytes.size() + n > DescriptorTable.MAX_BYTES) {
                throw InstallChecks.fail(job, InstallStatusReport.INVALID_DESCRIPTOR,
                    InvalidJadException.INVALID_VALUE,
                    "a descriptor larger than " + DescriptorTable.MAX_BYTES + " bytes");
            }
        }

        byte[] toByteArray() {
            return bytes.toByteArray();
        }
    }

    /**
     * The JAR at url written to path, which is replaced; expected is its size, 0 when
     * unknown. Answers the bytes written; a failure records the status the server is told.
     */
    static int downloadJar(SuiteDescriptor job, String url, String path, int expected)
            throws IOException {
        int notFound = SuiteUrl.isFile(url) ? InvalidJadException.LOCAL_JAR_NOT_FOUND
            : InvalidJadException.JAR_NOT_FOUND;
        OutputStream out = AmsStorage.openOutput(path);
        try {
            return download(job, url, out, InvalidJadException.JAR_SERVER_NOT_FOUND, notFound,
                expected);
        } catch (InvalidJadException e) {
            int status = jarStatus(e.getReason());
            if (status >= 0) {
                job.status = status;
            }
            throw e;
        } finally {
            AmsStorage.closeOutput(out);
        }
    }

    private static int download(SuiteDescriptor job, String url, OutputStream out,
            int serverNotFound, int notFound, int expected) throws IOException {
        if (!SuiteUrl.isFile(url)) {
            throw new InvalidJadException(serverNotFound, url);
        }
        String path = url.substring(8);
        InputStream in = NativeFile.openInputStream(path, NativeFile.READ);
        if (in == null) {
            throw new InvalidJadException(notFound, path);
        }
        try {
            if (expected > 0 && NativeFile.sizeOf(path) != expected) {
                throw new InvalidJadException(InvalidJadException.JAR_SIZE_MISMATCH);
            }
            return copyStream(job, in, out, expected, true);
        } finally {
            in.close();
        }
    }

    /**
     * Copies in to out. With an expected size (above 0) the copy must be exactly that long;
     * the listener hears the progress at most every 5 percent. A write that fails on a full
     * volume is reason 100; a read that fails on a network stream is reason 101.
     */
    static int copyStream(SuiteDescriptor job, InputStream in, OutputStream out, int expected,
            boolean local) throws IOException {
        byte[] buffer = new byte[BUFFER_SIZE];
        int total = 0;
        int reported = 0;
        while (true) {
            int count;
            try {
                count = in.read(buffer, 0, BUFFER_SIZE);
            } catch (IOException e) {
                if (local || job.cancelRequested) {
                    throw e;
                }
                throw new InvalidJadException(InvalidJadException.READ_FAILED, e.getMessage());
            }
            if (count < 0) {
                break;
            }
            try {
                out.write(buffer, 0, count);
            } catch (IOException e) {
                if (AmsStorage.freeSpace() < FULL_VOLUME) {
                    throw new InvalidJadException(InvalidJadException.DOWNLOAD_FULL,
                        expected > 0 ? InstallChecks.kilobytes(expected) : null);
                }
                throw e;
            }
            total += count;
            if (expected > 0) {
                if (total > expected) {
                    throw new InvalidJadException(InvalidJadException.JAR_SIZE_MISMATCH);
                }
                int percent = (int) ((long) total * 100 / expected);
                if (percent > reported + 5) {
                    reported = percent;
                    progress(job, percent);
                }
            }
        }
        if (expected > 0) {
            progress(job, 100);
            if (total != expected) {
                throw new InvalidJadException(InvalidJadException.JAR_SIZE_MISMATCH);
            }
        }
        return total;
    }

    /** The status a failed JAR download reports for its reason. */
    private static int jarStatus(int reason) {
        switch (reason) {
        case InvalidJadException.JAR_SERVER_NOT_FOUND:
        case InvalidJadException.JAR_NOT_FOUND:
        case InvalidJadException.LOCAL_JAR_NOT_FOUND:
        case InvalidJadException.INVALID_JAR_TYPE:
            return InstallStatusReport.INVALID_JAR;
        case InvalidJadException.JAR_SIZE_MISMATCH:
            return InstallStatusReport.JAR_SIZE_MISMATCH;
        case InvalidJadException.DOWNLOAD_FULL:
            return InstallStatusReport.INSUFFICIENT_MEMORY;
        case InvalidJadException.HTTP_ERROR:
            return InstallStatusReport.SERVER_ERROR;
        case InvalidJadException.HTTP_FORBIDDEN:
            return InstallStatusReport.FORBIDDEN;
        default:
            return -1;
        }
    }

    private static void progress(SuiteDescriptor job, int percent) {
        if (job.listener != null) {
            job.listener.progress(percent);
        }
    }
}
