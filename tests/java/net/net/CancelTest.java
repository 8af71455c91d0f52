package net;

import com.vorx.ams.install.Installer;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.install.SuiteDescriptor;
import harness.Check;
import harness.Test;
import java.io.IOException;

/** A download that stalls ends as soon as another thread cancels the install. */
public final class CancelTest implements Test {
    public void run() throws Exception {
        final Installer installer = Installer.getInstance();
        SuiteDescriptor job = new SuiteDescriptor();
        job.init(Http.base("http") + "/slow.jad", true, SuiteDescriptor.FROM_COMMAND_LINE);
        Thread canceller = new Thread() {
            public void run() {
                try {
                    Thread.sleep(1500);
                } catch (InterruptedException e) {
                    return;
                }
                installer.cancel();
            }
        };
        canceller.start();
        long start = System.currentTimeMillis();
        try {
            installer.install(job);
            Check.fail("the stalled install ended without an error");
        } catch (InvalidJadException e) {
            Check.equal("cancelled", InvalidJadException.CANCELLED, e.getReason());
            Check.equal("status", "902 User Cancelled", job.getStatusLine());
        } catch (IOException e) {
            Check.fail("not a cancel: " + e);
        }
        long took = System.currentTimeMillis() - start;
        Check.that(took < 15000, "the cancel ended the blocked read at once, not the server: "
                + took + " ms");
        installer.cleanUp(job);
        canceller.join();
    }
}
