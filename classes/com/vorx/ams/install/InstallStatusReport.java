package com.vorx.ams.install;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.net.IdleWatch;
import com.vorx.net.RequestText;
import com.vorx.net.http.HttpConnectionBase;
import com.vorx.net.http.UserAgentBuilder;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.util.Vector;
import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;

/**
 * The status lines an install reports, and their delivery: a report is posted to the suite's
 * MIDlet-Install-Notify (or MIDlet-Delete-Notify) URL with HTTP POST. Reports that cannot be
 * delivered wait in the pending list, kept in notify.data of the base directory, and are
 * posted again at every later report, a limited number of times. A server that stays silent
 * (or reads nothing) for the time-out limit (IdleWatch) counts as not delivered, and a round
 * of pending reports stops asking after the limit, so reports never hold up the install
 * that sends them for long.
 */
public final class InstallStatusReport {
    public static final int SUCCESS = 0;
    public static final int INSUFFICIENT_MEMORY = 1;
    public static final int USER_CANCELLED = 2;
    public static final int LOSS_OF_SERVICE = 3;
    public static final int JAR_SIZE_MISMATCH = 4;
    public static final int ATTRIBUTE_MISMATCH = 5;
    public static final int INVALID_DESCRIPTOR = 6;
    public static final int INVALID_JAR = 7;
    public static final int INCOMPATIBLE = 8;
    public static final int AUTHENTICATION_FAILURE = 9;
    public static final int AUTHORIZATION_FAILURE = 10;
    public static final int PUSH_FAILURE = 11;
    public static final int DELETION = 12;
    public static final int SERVER_ERROR = 13;
    public static final int FORBIDDEN = 14;
    public static final int MISSING_REQUIRED = 26;
    public static final int CORRUPT_JAR = 30;

    static final String FILE = "notify.data";
    static final String CANCELLED_LINE = "902 User Cancelled";
    static final String DELETION_LINE = "912 Deletion Notification";

    /** The pending reports, loaded from notify.data at first use. */
    private static Vector pending;

    private int retries;
    private final String body;
    private final String key;
    private final String url;

    private InstallStatusReport(int retries, String body, String key, String url) {
        this.retries = retries;
        this.body = body;
        this.key = key;
        this.url = url;
    }

    /** Reads notify.data into a new pending list; a damaged file gives the records before it. */
    public static synchronized void load() {
        pending = new Vector(10);
        String path = AmsStorage.path(FILE);
        if (!AmsStorage.exists(path)) {
            return;
        }
        DataInputStream in;
        try {
            in = AmsStorage.openDataInput(path);
        } catch (IOException e) {
            return;
        }
        try {
            while (true) {
                int retries = in.readInt();
                String key = in.readBoolean() ? in.readUTF() : null;
                String body = in.readUTF();
                String url = in.readUTF();
                pending.addElement(new InstallStatusReport(retries, body, key, url));
            }
        } catch (IOException e) {
            // The end of the file, or of what could be read.
        } finally {
            try {
                in.close();
            } catch (IOException e) {
                // Read already.
            }
        }
    }

    private static Vector pending() {
        if (pending == null) {
            load();
        }
        return pending;
    }

    /** Writes the pending list to notify.data. */
    public static synchronized void save() throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        DataOutputStream out = new DataOutputStream(bytes);
        Vector list = pending();
        for (int i = 0; i < list.size(); i++) {
            InstallStatusReport r = (InstallStatusReport) list.elementAt(i);
            out.writeInt(r.retries);
            out.writeBoolean(r.key != null);
            if (r.key != null) {
                out.writeUTF(r.key);
            }
            out.writeUTF(r.body);
            out.writeUTF(r.url);
        }
        out.close();
        OutputStream file = AmsStorage.openOutput(AmsStorage.path(FILE));
        try {
            file.write(bytes.toByteArray());
            file.close();
        } finally {
            AmsStorage.closeOutput(file);
        }
    }

    /** Appends a pending report and saves the list. */
    public static synchronized InstallStatusReport add(String url, String key, int retries,
            String body) throws IOException {
        InstallStatusReport r = new InstallStatusReport(retries, body, key, url);
        pending().addElement(r);
        save();
        return r;
    }

    public static synchronized void remove(InstallStatusReport report) throws IOException {
        pending().removeElement(report);
        save();
    }

    /** The pending reports now (for tests and the manager). */
    public static synchronized int pendingCount() {
        return pending().size();
    }

    /**
     * Posts the pending reports again, the last first; with a key, only those of that key.
     * A delivered report leaves the list, and so does one whose retries are used up. Once the
     * round has lasted the time-out limit it asks no more: the reports not asked stay pending
     * as they were, so however many wait for silent servers, a round costs about one limit.
     */
    public static synchronized void resendPending(String key) throws IOException {
        Vector list = pending();
        boolean handled = false;
        long end = System.currentTimeMillis() + IdleWatch.limit();
        for (int i = list.size() - 1; i >= 0; i--) {
            InstallStatusReport r = (InstallStatusReport) list.elementAt(i);
            if (key != null && !key.equals(r.key)) {
                continue;
            }
            if (System.currentTimeMillis() >= end) {
                break;
            }
            handled = true;
            if (post(r.url, r.retries, r.body, null)) {
                list.removeElementAt(i);
            } else if (--r.retries < 0) {
                list.removeElementAt(i);
            }
        }
        if (handled) {
            save();
        }
    }

    /**
     * Posts the body to the URL; true when delivered. An undelivered report with a key is kept
     * in the pending list with the retries given.
     */
    public static boolean post(String url, int retries, String body, String key)
            throws IOException {
        boolean delivered = false;
        HttpConnection c = null;
        OutputStream out = null;
        try {
            // Only a web server is told.
            if (!RequestText.isWebUrl(url)) {
                return false;
            }
            c = (HttpConnection) Connector.open(url, Connector.READ_WRITE, true);
            HttpConnectionBase.markPlatformRequest(c);
            c.setRequestMethod(HttpConnection.POST);
            c.setRequestProperty("Connection", "close");
            c.setRequestProperty("Content-type", "text/plain");
            c.setRequestProperty("User-Agent", UserAgentBuilder.getUserAgent());
            out = c.openOutputStream();
            out.write(body.getBytes("ISO8859_1"));
            c.getResponseCode();
            delivered = true;
        } catch (IOException e) {
            // Not delivered.
        } catch (IllegalArgumentException e) {
            // Not delivered.
        } catch (ClassCastException e) {
            // Not an HTTP URL.
        } catch (SecurityException e) {
            // Not delivered.
        } finally {
            closeQuietly(out, c);
        }
        if (!delivered && key != null) {
            add(url, key, retries, body);
        }
        return delivered;
    }

    private static void closeQuietly(OutputStream out, HttpConnection c) {
        try {
            if (out != null) {
                out.close();
            }
        } catch (IOException e) {
            // Sent or not, the stream is done.
        }
        try {
            if (c != null) {
                c.close();
            }
        } catch (IOException e) {
            // Closing only.
        }
    }

    /** Posts a report: 1 retry for a deletion report, 9 for the others. */
    public static boolean send(String url, String body, String key) throws IOException {
        return post(url, body.startsWith(DELETION_LINE) ? 1 : 9, body, key);
    }

    /**
     * Reports the job's status to its MIDlet-Install-Notify URL (nothing before its descriptor
     * was read); with retry, an undelivered report is kept. Records the status in the job.
     */
    static void report(SuiteDescriptor job, int index, boolean retry) throws IOException {
        job.status = index;
        if (job.attributes == null) {
            return;
        }
        String url = job.attributes.get(InstallChecks.INSTALL_NOTIFY);
        sendStatus(job, url, statusLine(index), retry ? "" : null);
    }

    /**
     * Drops the job's placeholder, posts the pending reports again, then this one. This one is
     * posted even when the pending list could not be saved (a lost flush of notify.data); that
     * failure is thrown after it.
     */
    static void sendStatus(SuiteDescriptor job, String url, String line, String key)
            throws IOException {
        IOException unsaved = null;
        try {
            InstallStatusReport placeholder = job.placeholder;
            job.placeholder = null;
            if (placeholder != null) {
                remove(placeholder);
            }
            resendPending(null);
        } catch (IOException e) {
            unsaved = e;
        }
        if (url != null) {
            send(url, line, key);
        }
        if (unsaved != null) {
            throw unsaved;
        }
    }

    /** The status line of a status index; "" where no report is meaningful. */
    public static String statusLine(int index) {
        switch (index) {
        case 0:
            return "900 Success";
        case 1: case 17: case 18:
            return "901 Insufficient Memory";
        case 2: case 19: case 20: case 21:
            return "902 User Cancelled";
        case 3:
            return "903 Loss of Service";
        case 4:
            return "904 JAR size mismatch";
        case 5:
            return "905 Attribute Mismatch";
        case 6: case 22: case 23: case 24: case 26:
            return "906 Invalid Descriptor";
        case 7: case 27: case 28: case 29: case 30:
            return "907 Invalid JAR";
        case 8:
            return "908 Incompatible Configuration or Profile";
        case 9:
            return "909 Application authentication failure";
        case 10:
            return "910 Application authorization failure";
        case 11:
            return "911 Push registration failure";
        case 12:
            return "912 Deletion Notification";
        case 13:
            return "950 Server Error";
        case 14:
            return "951 Forbidden";
        case 31:
            return "953 Non-Acceptable Content";
        case 35:
            return "901 Insufficient Memory - Heap";
        default:
            return "";
        }
    }
}
