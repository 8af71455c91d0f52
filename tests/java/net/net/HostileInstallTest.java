package net;

import com.vorx.ams.install.InstallListener;
import com.vorx.ams.install.InstallStatusReport;
import com.vorx.ams.install.Installer;
import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.registry.DescriptorParser;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.install.SuiteDescriptor;
import com.vorx.io.NativeFile;
import harness.Check;
import harness.Test;
import java.io.IOException;
import rmstest.Volume;

/**
 * Installs from servers that misbehave on purpose (the driver's "/hostile/" paths): each ends
 * with its reason and status line in bounded time, however long the server would go on
 * (a JAD's head or a JAR dripped a byte a second is never silent for the limit).
 * The driver sets the silence limit ("com.vorx.net.timeout") to a few seconds.
 */
public final class HostileInstallTest implements Test {
    /** Far beyond the silence limit and any honest download here: only a hang passes it. */
    private static final long HANG = 60000;

    // path under /hostile/, the reason, the status line, the free bytes the volume reports
    // (-1: the real figure)
    private static final Object[][] CASES = {
        {"busy.jad", new Integer(InvalidJadException.HTTP_ERROR), null, new Integer(-1)},
        {"silent.jad", new Integer(InvalidJadException.LOSS_OF_SERVICE), "903 Loss of Service",
            new Integer(-1)},
        {"stalled.jad", new Integer(InvalidJadException.LOSS_OF_SERVICE),
            "903 Loss of Service", new Integer(-1)},
        {"stalledjar.jad", new Integer(InvalidJadException.LOSS_OF_SERVICE),
            "903 Loss of Service", new Integer(-1)},
        {"drip.jad", new Integer(InvalidJadException.LOSS_OF_SERVICE), "903 Loss of Service",
            new Integer(-1)},
        {"dripjar.jad", new Integer(InvalidJadException.LOSS_OF_SERVICE),
            "903 Loss of Service", new Integer(-1)},
        {"resetjar.jad", new Integer(InvalidJadException.LOSS_OF_SERVICE),
            "903 Loss of Service", new Integer(-1)},
        {"endless.jad", new Integer(InvalidJadException.INVALID_VALUE),
            "906 Invalid Descriptor", new Integer(-1)},
        {"endlessjar.jad", new Integer(InvalidJadException.CORRUPT_JAR), "907 Invalid JAR",
            new Integer(-1)},
        {"large.jar", new Integer(InvalidJadException.DOWNLOAD_FULL),
            "901 Insufficient Memory", new Integer(1000000)},
        {"flood.jar", new Integer(InvalidJadException.DOWNLOAD_FULL),
            "901 Insufficient Memory", new Integer(1000000)},
    };

    public void run() throws Exception {
        Installer installer = Installer.getInstance();
        String base = Http.base("http") + "/hostile/";
        for (int i = 0; i < CASES.length; i++) {
            String name = (String) CASES[i][0];
            Volume.setFreeBytes(((Integer) CASES[i][3]).intValue());
            SuiteDescriptor job = new SuiteDescriptor();
            job.init(base + name, true, SuiteDescriptor.FROM_COMMAND_LINE);
            long start = System.currentTimeMillis();
            try {
                installer.install(job);
                Check.fail(name + " installed");
            } catch (InvalidJadException e) {
                Check.equal(name + ": reason", ((Integer) CASES[i][1]).intValue(), e.getReason());
                if (CASES[i][2] != null) {
                    Check.equal(name + ": status", CASES[i][2], job.getStatusLine());
                }
            } finally {
                Volume.setFreeBytes(-1);
                installer.cleanUp(job);
            }
            Check.that(System.currentTimeMillis() - start < HANG, name + " did not end");
        }
        Check.equal("a 503 asked again three times", "4", Http.get(base + "count/busy.jad")
                .substring(4));

        // A report to a server that never answers is given up after the silence limit.
        long start = System.currentTimeMillis();
        Check.that(!InstallStatusReport.post(base + "silent-notify", 0, "900 Success", null),
                "a report to a silent server was delivered");
        Check.that(System.currentTimeMillis() - start < HANG, "the report did not end");
        silentRound(base);
        lostFlush(installer, base);
    }

    /**
     * A device that loses every flush once the JAR is coming (so notify.data's too): the JAR's
     * close fails, the install ends with reason 100 and "901 Insufficient Memory", and the
     * server hears that status although the pending list could not be saved.
     */
    private static void lostFlush(Installer installer, String base) throws IOException {
        SuiteDescriptor job = new SuiteDescriptor();
        job.init(base + "lostflush.jad", true, SuiteDescriptor.FROM_COMMAND_LINE);
        job.listener = new LosingFlushes();
        try {
            installer.install(job);
            Check.fail("installed with its flushes lost");
        } catch (InvalidJadException e) {
            Check.equal("flushes lost: reason", InvalidJadException.DOWNLOAD_FULL, e.getReason());
            Check.equal("flushes lost: status", "901 Insufficient Memory", job.getStatusLine());
        } finally {
            Volume.failSyncs(false);
            installer.cleanUp(job);
        }
        String told = Http.get(Http.base("http") + "/recorded/lostflush");
        Check.that(told.indexOf("901 Insufficient Memory") > 0,
            "flushes lost: the server was told " + told);
    }

    /** Makes every flush fail once the JAR's copy runs (the JAD's copy reports progress too). */
    private static final class LosingFlushes implements InstallListener {
        public boolean progress(int percent) {
            if (NativeFile.isFile(AmsStorage.path("t.p"))) {
                Volume.failSyncs(true);
            }
            return true;
        }

        public void commitStarting() {
        }

        public void confirmInstall(DescriptorParser attributes) {
        }

        public void confirmTrust(SuiteDescriptor job) {
        }

        public boolean keepData() {
            return true;
        }

        public SelectorEntry chooseFolder() {
            return SelectorStream.rootFolder();
        }

        public void installCancelled() {
        }

        public boolean showStatus(int textId, boolean flag) {
            return true;
        }
    }

    /**
     * Four reports pending for a silent server: the round that posts them again stops asking
     * after the silence limit, so one is asked (it loses a retry) and the others wait as they
     * were, instead of costing the limit each.
     */
    private static void silentRound(String base) throws IOException {
        int asked = silentRequests(base);
        InstallStatusReport.load();
        int before = InstallStatusReport.pendingCount();
        InstallStatusReport[] added = new InstallStatusReport[4];
        for (int i = 0; i < added.length; i++) {
            added[i] = InstallStatusReport.add(base + "silent-notify?" + i, null, 9, "900 Success");
        }
        InstallStatusReport.resendPending(null);
        Check.equal("silent reports asked in one round", asked + 1, silentRequests(base));
        Check.equal("still pending", before + added.length, InstallStatusReport.pendingCount());
        for (int i = 0; i < added.length; i++) {
            InstallStatusReport.remove(added[i]);
        }
    }

    private static int silentRequests(String base) throws IOException {
        return Integer.parseInt(Http.get(base + "count/silent-notify").substring(4));
    }
}
