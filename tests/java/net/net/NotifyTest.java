package net;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.install.InstallStatusReport;
import com.vorx.net.http.UserAgentBuilder;
import harness.Check;
import harness.Test;
import java.io.DataInputStream;
import java.io.IOException;

/**
 * Install reports: delivery, the pending list with its retries, and notify.data. A report is
 * the platform's own request: its User-Agent carries no suite's UNTRUSTED mark.
 */
public final class NotifyTest implements Test {
    public void run() throws IOException {
        String refused = "http://127.0.0.1:" + Servers.port("refused") + "/n";
        String sink = Http.base("http") + "/capture";
        InstallStatusReport.load();
        int before = InstallStatusReport.pendingCount();
        Check.that(InstallStatusReport.send(sink, "900 Success", ""), "delivered to the server");
        Check.equal("nothing kept", before, InstallStatusReport.pendingCount());
        Check.that(InstallStatusReport.send(Http.base("http") + "/record/notify", "900 Success",
                ""), "delivered to the recording server");
        String request = Http.get(Http.base("http") + "/recorded/notify");
        Check.that(request.indexOf("\r\nUser-Agent: " + UserAgentBuilder.getUserAgent() + "\r\n")
                > 0 && request.indexOf("UNTRUSTED") < 0, "the platform's agent, unmarked: "
                + request);
        Check.that(!InstallStatusReport.post("socket://127.0.0.1:1", 9, "900 Success", null),
                "a socket URL is not delivered");
        Check.that(!InstallStatusReport.post("nosuch:x", 9, "900 Success", null),
                "an unknown scheme is not delivered");

        Check.that(!InstallStatusReport.send(refused, "900 Success", "k"), "not delivered");
        Check.equal("kept with its key", before + 1, InstallStatusReport.pendingCount());
        InstallStatusReport.add(refused + "/d", null, 1, "912 Deletion Notification");
        Check.equal("the file", "[9, true, k, 900 Success, " + refused + "][1, false, "
                + "912 Deletion Notification, " + refused + "/d]", file());
        InstallStatusReport.load();
        Check.equal("read back", before + 2, InstallStatusReport.pendingCount());

        InstallStatusReport.resendPending("other");
        Check.equal("another key leaves them", before + 2, InstallStatusReport.pendingCount());
        InstallStatusReport.resendPending(null);
        InstallStatusReport.resendPending(null);
        Check.equal("the deletion report is gone after two failed resends", before + 1,
                InstallStatusReport.pendingCount());
        for (int i = 0; i < 7; i++) {
            InstallStatusReport.resendPending("k");
        }
        Check.equal("nine failed resends keep the success report", before + 1,
                InstallStatusReport.pendingCount());
        InstallStatusReport.resendPending("k");
        Check.equal("the tenth drops it", before, InstallStatusReport.pendingCount());

        InstallStatusReport.add(sink, null, 1, "902 User Cancelled");
        InstallStatusReport.resendPending(null);
        Check.equal("a delivered report leaves the list", before, InstallStatusReport.pendingCount());
    }

    /** notify.data as records [retries, has key, key, body, url]. */
    private static String file() throws IOException {
        DataInputStream in = AmsStorage.openDataInput(AmsStorage.path("notify.data"));
        StringBuffer b = new StringBuffer();
        try {
            while (in.available() > 0) {
                int retries = in.readInt();
                boolean key = in.readBoolean();
                b.append('[').append(retries).append(", ").append(key);
                if (key) {
                    b.append(", ").append(in.readUTF());
                }
                b.append(", ").append(in.readUTF()).append(", ").append(in.readUTF()).append(']');
            }
        } finally {
            in.close();
        }
        return b.toString();
    }
}
