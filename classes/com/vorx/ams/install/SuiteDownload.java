package com.vorx.ams.install;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.DescriptorTable;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.crypto.Base64;
import com.vorx.io.NativeFile;
import com.vorx.net.IdleWatch;
import com.vorx.net.ParsedUrl;
import com.vorx.net.RequestText;
import com.vorx.net.http.HttpConnectionBase;
import com.vorx.net.http.MalformedResponseException;
import com.vorx.net.http.UserAgentBuilder;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InterruptedIOException;
import java.io.OutputStream;
import javax.microedition.io.Connection;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;

/**
 * Fetches a suite's JAD into memory and its JAR into the temporary download file, over HTTP
 * (or HTTPS) through the connection framework or from a "file:///" URL, whose text after
 * those eight characters, its %-escapes decoded, is a device path (so an absolute path takes
 * four slashes). Network downloads follow up to five redirects, wait for a 503's Retry-After
 * (three times at most), send the job's credentials, and check the answer's media type,
 * encoding and length. They are opened with time-outs: a server silent for the limit
 * (IdleWatch), whose answer's head does not come within the limit, or whose body brings less
 * than a kilobyte in the limit (a drip that is never silent for long) is a loss of service.
 * A JAR of unknown size may take at most the volume's free space.
 */
final class SuiteDownload {
    private static final int BUFFER_SIZE = 1024;
    /** A network download must bring this many bytes (or its end) in each time-out limit. */
    private static final int LEAST_PROGRESS = 1024;

    private SuiteDownload() {
    }

    private static final String[] JAD_TYPES = {"text/vnd.sun.j2me.app-descriptor", "text/vnd.wap.wml"};
    private static final String[] JAR_TYPES = {"application/java", "application/java-archive"};
    private static final int MOST_REDIRECTS = 5;
    private static final int LONGEST_RETRY_WAIT = 60;
    private static final int MOST_RETRIES = 3;

    /**
     * The JAD of the job's URL; its charset goes into the job. One larger than a descriptor
     * may be is refused (906).
     */
    static byte[] downloadJad(SuiteDescriptor job) throws IOException {
        DescriptorBuffer out = new DescriptorBuffer(job);
        String encoding = System.getProperty("microedition.encoding");
        String locale = System.getProperty("microedition.locale");
        String[] names = {"Accept-Charset", locale != null ? "Accept-Language" : null};
        String[] values = {"UTF-8, " + ("ISO8859_1".equals(encoding) ? "ISO-8859-1" : encoding),
            locale};
        String[] charset = new String[1];
        download(job, job.url, names, values, JAD_TYPES, false, out, charset,
            InvalidJadException.JAD_SERVER_NOT_FOUND,
            SuiteUrl.isFile(job.url) ? InvalidJadException.LOCAL_JAD_NOT_FOUND
                : InvalidJadException.JAD_NOT_FOUND, InvalidJadException.INVALID_JAD_TYPE, 0);
        if (charset[0] != null) {
            job.jadCharset = charset[0];
        }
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
            int total = download(job, url, null, null, JAR_TYPES, true, out, null,
                InvalidJadException.JAR_SERVER_NOT_FOUND, notFound,
                InvalidJadException.INVALID_JAR_TYPE, expected);
            closeWritten(out, expected);
            return total;
        } catch (InvalidJadException e) {
            int status = jarStatus(e.getReason());
            if (status >= 0 && !e.statusReported) {
                throw InstallChecks.fail(job, status, e);
            }
            throw e;
        } finally {
            AmsStorage.closeOutput(out);
        }
    }

    private static int download(SuiteDescriptor job, String url, String[] names,
            String[] values, String[] types, boolean jar, OutputStream out, String[] charset,
            int serverNotFound, int notFound, int badType, int expected) throws IOException {
        job.connection = null;
        if (SuiteUrl.isFile(url)) {
            String path = SuiteUrl.filePath(url);
            InputStream in = NativeFile.openInputStream(path, NativeFile.READ);
            if (in == null) {
                throw new InvalidJadException(notFound, path);
            }
            try {
                if (expected > 0 && NativeFile.sizeOf(path) != expected) {
                    throw new InvalidJadException(InvalidJadException.JAR_SIZE_MISMATCH);
                }
                return copyStream(job, in, out, expected, true, -1);
            } finally {
                in.close();
            }
        }
        try {
            return downloadHttp(job, url, names, values, types, jar, out, charset,
                serverNotFound, notFound, badType, expected);
        } catch (InvalidJadException e) {
            throw e;
        } catch (IllegalArgumentException e) {
            throw new InvalidJadException(notFound, url);
        } finally {
            closeDownload(job);
        }
    }

    /** Closes the job's network download, which may already be closed. */
    static void closeDownload(SuiteDescriptor job) {
        InputStream in = job.input;
        Connection c = job.connection;
        job.input = null;
        job.connection = null;
        try {
            if (in != null) {
                in.close();
            }
        } catch (IOException e) {
            // Closing only.
        }
        try {
            if (c != null) {
                c.close();
            }
        } catch (IOException e) {
            // Closing only.
        }
    }

    private static int downloadHttp(SuiteDescriptor job, String url, String[] names,
            String[] values, String[] types, boolean jar, OutputStream out, String[] charset,
            int serverNotFound, int notFound, int badType, int expected) throws IOException {
        int redirects = 0;
        int retries = 0;
        while (true) {
            if (!RequestText.isWebUrl(url)) {
                // A descriptor's JAR URL or a redirect of another scheme is never opened.
                throw new InvalidJadException(serverNotFound, url);
            }
            HttpConnection c;
            try {
                c = (HttpConnection) Connector.open(url, Connector.READ, true);
            } catch (Exception e) {
                throw new InvalidJadException(serverNotFound, url);
            }
            HttpConnectionBase.markPlatformRequest(c);
            job.connection = c;
            if (job.cancelRequested) {
                // Cancelled while it was opened: the cancel could not close it yet.
                closeDownload(job);
            }
            c.setRequestProperty("User-Agent", UserAgentBuilder.getUserAgent());
            for (int i = 0; names != null && i < names.length && names[i] != null; i++) {
                c.setRequestProperty(names[i], values[i]);
            }
            c.setRequestProperty("Accept", join(types));
            c.setRequestMethod(HttpConnection.GET);
            if (job.userName != null && job.password != null) {
                c.setRequestProperty("Authorization", basicCredentials(job.userName, job.password));
            }
            int code;
            try {
                code = c.getResponseCode();
            } catch (InterruptedIOException e) {
                throw reported(job, InstallStatusReport.LOSS_OF_SERVICE,
                    new InvalidJadException(InvalidJadException.LOSS_OF_SERVICE, e.getMessage()));
            } catch (MalformedResponseException e) {
                throw badAnswer(job, jar, e.getMessage());
            } catch (IOException e) {
                throw new InvalidJadException(serverNotFound, url);
            }
            if (code >= 300 && code <= 307) {
                String location = c.getHeaderField("Location");
                if (++redirects <= MOST_REDIRECTS && location != null && code != 305) {
                    closeDownload(job);
                    String next = absolute(location, url);
                    if (job.sameServer && !sameServer(next, url)) {
                        // The user's yes named one server; another is not asked about.
                        throw new InvalidJadException(serverNotFound, next);
                    }
                    url = next;
                    continue;
                }
            } else if (code == 503) {
                int wait = retryAfter(c.getHeaderField("Retry-After"));
                if (wait >= 0 && ++retries <= MOST_RETRIES) {
                    if (wait > 0) {
                        sleep(Math.min(wait, LONGEST_RETRY_WAIT));
                    }
                    closeDownload(job);
                    if (job.cancelRequested) {
                        throw reported(job, InstallStatusReport.USER_CANCELLED,
                            new InvalidJadException(InvalidJadException.CANCELLED));
                    }
                    continue;
                }
            }
            if (code != 200) {
                throw httpError(c, url, code, notFound, badType);
            }
            String type = mediaType(c.getType());
            if (!jar && type != null && !isAccepted(type, types)) {
                throw new InvalidJadException(badType, type);
            }
            if (charset != null) {
                charset[0] = charsetOf(c.getType());
            }
            if (c.getEncoding() != null) {
                throw new InvalidJadException(InvalidJadException.INVALID_CONTENT_ENCODING,
                    c.getEncoding());
            }
            long length = c.getLength();
            if (expected > 0) {
                if (length != -1 && length != expected) {
                    throw reported(job, InstallStatusReport.JAR_SIZE_MISMATCH,
                        new InvalidJadException(InvalidJadException.JAR_SIZE_MISMATCH));
                }
            } else if (length > 0) {
                if (jar && length > AmsStorage.freeSpace()) {
                    throw reported(job, InstallStatusReport.INSUFFICIENT_MEMORY,
                        new InvalidJadException(InvalidJadException.DOWNLOAD_FULL,
                            InstallChecks.kilobytes(length)));
                }
                if (length <= Integer.MAX_VALUE) {
                    expected = (int) length;
                }
            }
            InputStream in = c.openInputStream();
            job.input = in;
            return networkCopy(job, in, out, expected, jar ? AmsStorage.freeSpace() : -1);
        }
    }

    /** An answer whose head cannot be read: an invalid descriptor (906) or JAR (907). */
    private static InvalidJadException badAnswer(SuiteDescriptor job, boolean jar, String why) {
        if (jar) {
            return reported(job, InstallStatusReport.INVALID_JAR,
                new InvalidJadException(InvalidJadException.CORRUPT_JAR, why));
        }
        return InstallChecks.fail(job, InstallStatusReport.INVALID_DESCRIPTOR,
            InvalidJadException.INVALID_VALUE, why);
    }

    /**
     * The copy of a network download, its failures mapped to the statuses they report. Each
     * time-out limit must bring LEAST_PROGRESS bytes or the end, or the download is closed.
     */
    private static int networkCopy(final SuiteDescriptor job, InputStream in, OutputStream out,
            int expected, long room) throws IOException {
        IdleWatch pace = new IdleWatch(new Runnable() {
            public void run() {
                closeDownload(job);
            }
        }, IdleWatch.limit());
        try {
            return copy(job, in, out, expected, false, room, pace);
        } catch (InvalidJadException e) {
            switch (e.getReason()) {
            case InvalidJadException.JAR_SIZE_MISMATCH:
                throw reported(job, InstallStatusReport.JAR_SIZE_MISMATCH, e);
            case InvalidJadException.DOWNLOAD_FULL:
                throw reported(job, InstallStatusReport.INSUFFICIENT_MEMORY, e);
            case InvalidJadException.READ_FAILED:
                throw reported(job, InstallStatusReport.LOSS_OF_SERVICE,
                    new InvalidJadException(InvalidJadException.LOSS_OF_SERVICE, e.getDetail()));
            default:
                throw e;
            }
        } catch (IOException e) {
            if (job.cancelRequested) {
                throw reported(job, InstallStatusReport.USER_CANCELLED,
                    new InvalidJadException(InvalidJadException.CANCELLED));
            }
            throw reported(job, InstallStatusReport.LOSS_OF_SERVICE,
                new InvalidJadException(InvalidJadException.LOSS_OF_SERVICE, e.getMessage()));
        }
    }

    /** Reports the status for the failure, which then counts as reported. */
    private static InvalidJadException reported(SuiteDescriptor job, int status,
            InvalidJadException e) {
        InstallChecks.fail(job, status, e);
        e.statusReported = true;
        return e;
    }

    private static IOException httpError(HttpConnection c, String url, int code, int notFound,
            int badType) throws IOException {
        switch (code) {
        case HttpConnection.HTTP_UNAUTHORIZED: {
            String challenge = c.getHeaderField("WWW-Authenticate");
            checkAuthScheme(challenge);
            return new InvalidJadException(InvalidJadException.UNAUTHORIZED, challenge);
        }
        case HttpConnection.HTTP_FORBIDDEN:
            return new InvalidJadException(InvalidJadException.HTTP_FORBIDDEN, url);
        case HttpConnection.HTTP_NOT_FOUND:
            return new InvalidJadException(notFound, url);
        case HttpConnection.HTTP_NOT_ACCEPTABLE:
            return new InvalidJadException(badType, "406");
        default:
            if (code >= 400 && code <= 599) {
                return new InvalidJadException(InvalidJadException.HTTP_ERROR, String.valueOf(code));
            }
            return new IOException("Failed to download " + url + " HTTP response code: " + code);
        }
    }

    /** A challenge of another scheme than Basic cannot be answered (reason 35). */
    static void checkAuthScheme(String challenge) throws InvalidJadException {
        if (challenge == null || !challenge.trim().toLowerCase().startsWith("basic")) {
            throw new InvalidJadException(InvalidJadException.CANNOT_AUTH, challenge);
        }
    }

    /** "Basic " and the Base64 of user, ':' and password, each character cut to 8 bits. */
    static String basicCredentials(String user, String password) {
        byte[] b = new byte[user.length() + 1 + password.length()];
        for (int i = 0; i < user.length(); i++) {
            b[i] = (byte) user.charAt(i);
        }
        b[user.length()] = ':';
        for (int i = 0; i < password.length(); i++) {
            b[user.length() + 1 + i] = (byte) password.charAt(i);
        }
        return "Basic " + Base64.encode(b);
    }

    /** The media type of a Content-Type value, in lower case, without its parameters. */
    static String mediaType(String contentType) {
        if (contentType == null) {
            return null;
        }
        int semicolon = contentType.indexOf(';');
        return (semicolon < 0 ? contentType : contentType.substring(0, semicolon)).trim()
            .toLowerCase();
    }

    /** The charset parameter of a Content-Type value, or null. */
    static String charsetOf(String contentType) {
        if (contentType == null) {
            return null;
        }
        int at = contentType.indexOf("charset");
        if (at < 0) {
            return null;
        }
        int equals = contentType.indexOf('=', at);
        if (equals < 0) {
            return null;
        }
        int end = contentType.indexOf(';', equals);
        return contentType.substring(equals + 1, end < 0 ? contentType.length() : end).trim();
    }

    private static boolean isAccepted(String type, String[] types) {
        for (int i = 0; i < types.length; i++) {
            if (types[i].toLowerCase().startsWith(type)) {
                return true;
            }
        }
        return false;
    }

    private static String join(String[] types) {
        StringBuffer b = new StringBuffer();
        for (int i = 0; i < types.length; i++) {
            if (i > 0) {
                b.append(", ");
            }
            b.append(types[i]);
        }
        return b.toString();
    }

    /** A redirect's Location taken against the URL it answered (servers may send a path). */
    private static String absolute(String location, String url) {
        ParsedUrl target = new ParsedUrl(location);
        if (target.scheme != null && target.authority != null) {
            return location;
        }
        target.resolveReference(url);
        return target.toString();
    }

    /** Whether both URLs name the same scheme, host and port. */
    private static boolean sameServer(String a, String b) {
        ParsedUrl x = new ParsedUrl(a);
        ParsedUrl y = new ParsedUrl(b);
        return x.scheme != null && y.scheme != null && x.authority != null
                && y.authority != null && x.scheme.equalsIgnoreCase(y.scheme)
                && x.authority.toLowerCase().equals(y.authority.toLowerCase());
    }

    /** Seconds of a Retry-After header, -1 when it is missing or no number. */
    private static int retryAfter(String value) {
        if (value == null) {
            return -1;
        }
        try {
            return Integer.parseInt(value.trim());
        } catch (NumberFormatException e) {
            return -1;
        }
    }

    private static void sleep(int seconds) {
        try {
            Thread.sleep(seconds * 1000L);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    /**
     * Copies in to out. With an expected size (above 0) the copy must be exactly that long;
     * without one, room (unless -1) bounds it. The listener hears the progress at most every
     * 5 percent. A write that fails, or more bytes than room, is reason 100; a read that fails
     * on a network stream is reason 101.
     */
    static int copyStream(SuiteDescriptor job, InputStream in, OutputStream out, int expected,
            boolean local, long room) throws IOException {
        return copy(job, in, out, expected, local, room, null);
    }

    /**
     * copyStream with a pace watch (or none): it starts here and starts again after every
     * LEAST_PROGRESS bytes, so a read it ended (reason 101) came after a whole limit that
     * brought less.
     */
    private static int copy(SuiteDescriptor job, InputStream in, OutputStream out, int expected,
            boolean local, long room, IdleWatch pace) throws IOException {
        byte[] buffer = new byte[BUFFER_SIZE];
        int total = 0;
        int reported = 0;
        int sincePace = 0;
        if (pace != null) {
            pace.reading();
        }
        try {
            while (true) {
                int count;
                try {
                    count = in.read(buffer, 0, BUFFER_SIZE);
                } catch (IOException e) {
                    if (local || job.cancelRequested) {
                        throw e;
                    }
                    throw new InvalidJadException(InvalidJadException.READ_FAILED,
                        pace != null && pace.expired() ? "less than " + LEAST_PROGRESS
                            + " bytes in " + IdleWatch.limit() / 1000 + " s" : e.getMessage());
                }
                if (count < 0) {
                    break;
                }
                try {
                    out.write(buffer, 0, count);
                } catch (InvalidJadException e) {
                    // The descriptor's own limit.
                    throw e;
                } catch (IOException e) {
                    throw storageFailed(e, expected);
                }
                total += count;
                sincePace += count;
                if (pace != null && sincePace >= LEAST_PROGRESS) {
                    pace.done();
                    pace.reading();
                    sincePace = 0;
                }
                if (expected <= 0 && room >= 0 && total > room) {
                    throw new InvalidJadException(InvalidJadException.DOWNLOAD_FULL, null);
                }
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
        } finally {
            if (pace != null) {
                pace.done();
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

    /**
     * Closes the written copy of a suite's file: a close that fails (the data not stored) is
     * the storage's failure, as a failed write is.
     */
    static void closeWritten(OutputStream out, int expected) throws InvalidJadException {
        try {
            out.close();
        } catch (IOException e) {
            throw storageFailed(e, expected);
        }
    }

    /**
     * A write of a suite's file that failed: the storage's failure whatever the system's
     * reason (a full volume, a file-size limit), reason 100 with that reason's text as the
     * second detail, never the network's.
     */
    static InvalidJadException storageFailed(IOException e, int expected) {
        return new InvalidJadException(InvalidJadException.DOWNLOAD_FULL,
            expected > 0 ? InstallChecks.kilobytes(expected) : null, e.getMessage());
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
