package install;

import com.vorx.ams.registry.AmsStorage;
import com.vorx.ams.install.InstallJob;
import com.vorx.ams.install.Installer;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.session.PushDispatcher;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.install.SuiteDescriptor;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.io.NativeFile;
import harness.Check;
import harness.Test;
import java.io.DataOutputStream;
import java.io.IOException;
import rmstest.Volume;

/**
 * Installs of the JAD and JAR pairs in /fixtures (written by make_suites.py with OpenJDK's jar
 * and Info-ZIP zip): each fault refused with its reason and status, the oddities of real
 * descriptors accepted, questions that stop and resume a job, updates (one failing inside
 * its commit), a full volume while compiling, and removal.
 */
public final class InstallTest implements Test {
    private static final String FIXTURES = "/fixtures/";
    private final Installer installer = Installer.getInstance();
    private final String base = System.getProperty("File.basedir");

    public void run() throws Throwable {
        refused();
        foreignMidletClasses();
        accepted();
        textsComeBack();
        questions();
        pushRegistrations();
        updates();
        failedCommits();
        fullVolume();
        lostJarFlush();
        measured();
    }

    /** {fixture, reason, status line}. */
    private void refused() throws IOException {
        String[][] cases = {
            {"badkey.jad", "28", "906 Invalid Descriptor"},
            {"badvalue.jad", "29", "906 Invalid Descriptor"},
            {"nosize.jad", "21", "906 Invalid Descriptor"},
            {"nourl.jad", "18", "906 Invalid Descriptor"},
            {"noname.jad", "13", "906 Invalid Descriptor"},
            {"badversion.jad", "16", "906 Invalid Descriptor"},
            {"badsize.jad", "29", "906 Invalid Descriptor"},
            {"negativesize.jad", "29", "906 Invalid Descriptor"},
            {"notify257.jad", "78", "906 Invalid Descriptor"},
            {"deletenotify.jad", "79", "906 Invalid Descriptor"},
            {"jadenvironment.jad", "98", "908 Incompatible Configuration or Profile"},
            {"environment.jad", "98", "908 Incompatible Configuration or Profile"},
            {"midp21.jad", "40", "908 Incompatible Configuration or Profile"},
            {"cldc20.jad", "40", "908 Incompatible Configuration or Profile"},
            {"cldc111.jad", "40", "908 Incompatible Configuration or Profile"},
            {"othername.jad", "25", "905 Attribute Mismatch"},
            {"otherversion.jad", "26", "905 Attribute Mismatch"},
            {"othervendor.jad", "27", "905 Attribute Mismatch"},
            {"novendor.jad", "36", "907 Invalid JAR"},
            {"nomidlet.jad", "36", "907 Invalid JAR"},
            {"noclass.jad", "29", "907 Invalid JAR"},
            {"truncated.jad", "36", "907 Invalid JAR"},
            {"sizeplus.jad", "31", "904 JAR size mismatch"},
            {"missingjar.jad", "77", "907 Invalid JAR"},
            {"absent.jad", "76", ""},
            {"signed.jad", "5", "909 Application authentication failure"},
            {"signednocert.jad", "4", "909 Application authentication failure"},
            {"pushless.jad", "51", "911 Push registration failure"},
            {"pushzero.jad", "49", "911 Push registration failure"},
            {"pushfilter.jad", "49", "911 Push registration failure"},
            {"pushdatagram.jad", "50", "911 Push registration failure"},
            {"pushtwice.jad", "48", "911 Push registration failure"},
            {"nomidlet.jar", "80", "906 Invalid Descriptor"},
            {"truncated.jar", "36", "907 Invalid JAR"},
            {"longline.jad", "29", "906 Invalid Descriptor"},
            {"continued.jad", "29", "906 Invalid Descriptor"},
            {"largejad.jad", "29", "906 Invalid Descriptor"},
            {"attributes9000.jad", "29", "906 Invalid Descriptor"},
            {"spacedlong.jad", "29", "906 Invalid Descriptor"},
            {"manifestline.jad", "36", "907 Invalid JAR"},
            {"bomb.jad", "36", "907 Invalid JAR"},
            {"badcrc.jad", "36", "907 Invalid JAR"},
            {"entries.jad", "36", "907 Invalid JAR"},
        };
        for (int i = 0; i < cases.length; i++) {
            SuiteDescriptor job = job(cases[i][0], true);
            try {
                installer.install(job);
                Check.fail(cases[i][0] + " installed");
            } catch (InvalidJadException e) {
                Check.equal(cases[i][0], cases[i][1], Integer.toString(e.getReason()));
                Check.equal(cases[i][0] + " status", cases[i][2], job.getStatusLine());
            }
            Check.that(!NativeFile.isFile(base + "t.p"), cases[i][0] + ": temporary JAR left");
            Check.equal(cases[i][0] + ": suites", 0, SelectorStream.listAllSuites().size());
            Check.equal(cases[i][0] + ": push registrations", 0,
                PushDispatcher.listSuiteConnections(false, true, job.getStorageName()).length);
        }
        // The URL a suite is kept under goes into its attribute file as well: one the file
        // cannot hold is refused before anything is read, not at the commit.
        StringBuffer far = new StringBuffer("http://www.example.com/");
        for (int i = 0; i < 65600; i++) {
            far.append('x');
        }
        SuiteDescriptor published = job("ok.jad", true);
        published.originalJadUrl = far + "/ok.jad";
        try {
            installer.install(published);
            Check.fail("a JAD URL of 65 630 bytes installed");
        } catch (InvalidJadException e) {
            Check.equal("JAD URL of 65 630 bytes", InvalidJadException.INVALID_JAD_URL,
                e.getReason());
        }
        Check.equal("JAD URL of 65 630 bytes: suites", 0, SelectorStream.listAllSuites().size());
        Volume.setFreeBytes(800000);
        try {
            installer.install(job("datasize.jad", true));
            Check.fail("more data than room installed");
        } catch (InvalidJadException e) {
            Check.equal("no room", InvalidJadException.INSUFFICIENT_STORAGE, e.getReason());
        } finally {
            Volume.setFreeBytes(-1);
        }
    }

    /**
     * {fixture, class}: a MIDlet-n naming a class the suite's JAR does not bring, naming it
     * as no class is loaded (a file path, a leading dot, an array, each an entry of the JAR),
     * or naming a class of the suite that extends the application manager, is refused with
     * the class named, as JAD and as JAR alone: the platform's own programs run only as the
     * platform's, never in a suite's session. So is a class whose superclasses come back to
     * it; one more classes below MIDlet than the linker links is refused with the bound named.
     */
    private void foreignMidletClasses() throws IOException {
        String[][] cases = {
            {"missingclass", "NoSuchMidlet"},
            {"abstractclass", "javax.microedition.midlet.MIDlet"},
            {"notmidlet", "java.lang.Object"},
            {"manager", "com.vorx.ams.screens.Manager"},
            {"taskmanager", "com.vorx.ams.session.TaskManager"},
            {"tckrunner", "com.vorx.ams.screens.TCKRunner"},
            {"slashed", "com/vorx/ams/screens/Manager"},
            {"leadingdot", ".CanvasMidlet"},
            {"array", "[LCanvasMidlet;"},
            {"managerchild", "ManagerChild"},
            {"deep257", "Deep is more than 256 classes below javax.microedition.midlet.MIDlet"},
            {"circular", "Deep"},
        };
        for (int i = 0; i < cases.length; i++) {
            for (int jar = 0; jar < 2; jar++) {
                String fixture = cases[i][0] + (jar == 0 ? ".jad" : ".jar");
                SuiteDescriptor job = job(fixture, true);
                try {
                    installer.install(job);
                    Check.fail(fixture + " installed");
                } catch (InvalidJadException e) {
                    Check.equal(fixture, InvalidJadException.INVALID_VALUE, e.getReason());
                    Check.equal(fixture + " class", cases[i][1], e.getDetail1());
                    Check.equal(fixture + " status", "907 Invalid JAR", job.getStatusLine());
                }
                Check.equal(fixture + ": suites", 0, SelectorStream.listAllSuites().size());
            }
        }
        SuiteDescriptor job = job("deep256.jad", true);
        Check.that(installer.install(job), "a MIDlet 256 classes below MIDlet not installed");
        Check.equal("deep256 class", "Deep",
            SelectorStream.findSuite(job.getStorageName()).firstChild.className);
        installer.removeSuite(job.getStorageName());
    }

    /** {fixture, MIDlet name}: each installs, lists its files, and is removed. */
    private void accepted() throws IOException {
        String[][] cases = {
            {"ok.jad", "Fixture"}, {"zip.jad", "Fixture"}, {"folded.jad", "Fixture"},
            {"eofmark.jad", "Fixture"}, {"notify256.jad", "Fixture"},
            {"midletname.jad", "MIDlet-1: Fixture"}, {"midp1.jad", "Fixture"},
            {"ok.jar", "Fixture"}, {"datasize.jad", "Fixture"}, {"bom.jad", "Fixture"},
            {"attributes8000.jad", "Fixture"}, {"spacedjar.jad", "Fixture"},
            {"escapedjar.jad", "Fixture"},
        };
        for (int i = 0; i < cases.length; i++) {
            SuiteDescriptor job = job(cases[i][0], true);
            Check.that(installer.install(job), cases[i][0] + " not installed");
            Check.equal(cases[i][0] + " status", "900 Success", job.getStatusLine());
            SelectorEntry suite = SelectorStream.findSuite(job.getStorageName());
            Check.equal(cases[i][0] + " name", "Fixture", suite.realName);
            Check.equal(cases[i][0] + " vendor", "Brevanic Tests", suite.vendor);
            Check.equal(cases[i][0] + " MIDlets", 1, suite.childCount);
            Check.equal(cases[i][0] + " MIDlet", cases[i][1], suite.firstChild.name);
            Check.equal(cases[i][0] + " class", "CanvasMidlet", suite.firstChild.className);
            String path = base + job.getStorageName();
            Check.that(NativeFile.isFile(path + ".jah") && NativeFile.isFile(path + ".obj")
                && NativeFile.isFile(path + "suite.utf") && !NativeFile.isFile(path
                + "suite.jar"), cases[i][0] + ": files");
            if (cases[i][0].equals("midp1.jad")) {
                Check.equal("MIDP 1.0 domain", "tckma", suite.domain);
            } else if (i == 0) {
                Check.equal("unsigned domain", "tckma    ", suite.domain);
            }
            installer.removeSuite(job.getStorageName());
            Check.that(SelectorStream.findSuite(job.getStorageName()) == null,
                cases[i][0] + " not removed");
            Check.equal(cases[i][0] + " files left", 0, NativeFile.list(path).size());
        }
    }

    /**
     * A suite whose name, vendor, MIDlet and attributes hold what the suite database and the
     * attribute file use themselves (commas, '=', backslashes, escapes spelled out, a record's
     * start) keeps them after the database and the attributes are read again, as at a start.
     */
    private void textsComeBack() throws IOException {
        SuiteDescriptor job = job("texts.jar", true);
        Check.that(installer.install(job), "texts.jar not installed");
        String storage = job.getStorageName();
        SelectorStream.load();
        Check.equal("suites after the restart", 1, SelectorStream.listAllSuites().size());
        SelectorEntry suite = SelectorStream.findSuite(storage);
        Check.equal("name", "Fix\\u0041,=x\\\\ \u00e9", suite.realName);
        Check.equal("vendor", "V\\n, root=s0_", suite.vendor);
        // The unsigned domain's blanks are its own: "tckma" is the MIDP 1.0 suites' domain.
        Check.equal("domain", "tckma    ", suite.domain);
        Check.equal("MIDlets", 1, suite.childCount);
        SelectorEntry midlet = suite.firstChild;
        Check.equal("MIDlet", "M\\u0041=1|x;y\\", midlet.name);
        Check.equal("icon", "/i\\co=n.png", midlet.icon);
        Check.equal("class", "CanvasMidlet", midlet.className);
        SuiteInfo info = new SuiteInfo(suite, midlet);
        Check.equal("description", "looks\\nsuite=Evil, root=s0_",
            info.getAttribute("MIDlet-Description"));
        Check.equal("own attribute", "\u4e2d=;|:,\\", info.getAttribute("X-Text"));
        installer.removeSuite(storage);
        Check.equal("removed", 0, SelectorStream.listAllSuites().size());
    }

    /** A question stops the job; running it again continues after the question. */
    private void questions() throws IOException {
        SuiteDescriptor job = job("confirm.jad", false);
        Check.that(!installer.install(job), "confirmation not asked");
        Check.equal("question", InvalidJadException.CONFIRM_INSTALL,
            job.getQuestion().getReason());
        Check.that(installer.install(job), "not installed after the answer");
        installer.removeSuite(job.getStorageName());
        SuiteDescriptor permissions = job("permissions.jad", false);
        Check.that(!installer.install(permissions), "permission consent not asked");
        Check.equal("permission question", InvalidJadException.CONFIRM_PERMISSIONS,
            permissions.getQuestion().getReason());
        installer.cleanUp(permissions);
        domains();
    }

    /**
     * An update from another network domain asks first; a domain that merely begins with the
     * installed one is another domain.
     */
    private void domains() throws IOException {
        SuiteDescriptor first = job("ok.jad", true);
        first.originalJadUrl = "http://www.example.com/apps/ok.jad";
        installer.install(first);
        String[][] cases = {
            {"http://dl.example.com/ok.jad", "0"},
            {"http://www.example.com.attacker.net/ok.jad", "34"},
            {"http://192.168.1.2/ok.jad", "34"},
        };
        for (int i = 0; i < cases.length; i++) {
            SuiteDescriptor update = job("v2.jad", false);
            update.originalJadUrl = cases[i][0];
            Check.that(!installer.install(update), cases[i][0] + ": no version question");
            boolean installed = installer.install(update);
            String reason = installed ? "0" : Integer.toString(update.getQuestion().getReason());
            Check.equal(cases[i][0], cases[i][1], reason);
            installer.cleanUp(update);
        }
        installer.removeSuite(first.getStorageName());
    }

    /** Versions compared on update; an update that fails in its commit keeps the old one. */
    /**
     * A suite's push registrations: made at install, kept when an update repeats them,
     * replaced when it changes them, and dropped with the suite.
     */
    private void pushRegistrations() throws IOException {
        // A domain whose policy denies push: refused with reason 52, nothing registered.
        DataOutputStream policy = AmsStorage.openDataOutput(AmsStorage.path("policy.utf"));
        policy.writeUTF("X:tckma");
        policy.writeUTF("\tAppAutoInvocation");
        policy.close();
        SuiteDescriptor denied = job("pushmidp1.jad", true);
        try {
            installer.install(denied);
            Check.fail("push registered against the policy");
        } catch (InvalidJadException e) {
            Check.equal("push denied", 52, e.getReason());
            Check.equal("push denied status", "910 Application authorization failure",
                denied.getStatusLine());
        } finally {
            AmsStorage.delete(AmsStorage.path("policy.utf"));
        }
        Check.equal("push denied registrations", "", connections(denied.getStorageName()));

        SuiteDescriptor job = job("push.jad", true);
        Check.that(installer.install(job), "push.jad not installed");
        String storageName = job.getStorageName();
        Check.equal("registered", "sms://:5003 sms://:5002", connections(storageName));
        SuiteDescriptor update = job("pushchanged.jad", true);
        Check.that(installer.install(update), "pushchanged.jad not installed");
        Check.equal("updated", storageName, update.getStorageName());
        Check.equal("after the update", "sms://:5004 sms://:5002", connections(storageName));
        SuiteDescriptor taken = job("pushtwice.jad", true);
        try {
            installer.install(taken);
            Check.fail("a connection registered twice");
        } catch (InvalidJadException e) {
            Check.equal("connection registered twice", 48, e.getReason());
        }
        Check.equal("after the refusal", "sms://:5004 sms://:5002", connections(storageName));
        installer.removeSuite(storageName);
        Check.equal("removed", "", connections(storageName));
    }

    private static String connections(String storageName) {
        String[] list = PushDispatcher.listSuiteConnections(false, true, storageName);
        StringBuffer text = new StringBuffer();
        for (int i = 0; i < list.length; i++) {
            text.append(i == 0 ? "" : " ").append(list[i]);
        }
        return text.toString();
    }

    private void updates() throws IOException {
        SuiteDescriptor first = job("ok.jad", true);
        installer.install(first);
        String path = base + first.getStorageName();
        NativeFile.openOutputStream(path + "_d0.db", NativeFile.WRITE).close();
        String[][] cases = {{"ok.jad", "39"}, {"v0.jad", "17"}, {"v2.jad", "32"}};
        for (int i = 0; i < cases.length; i++) {
            SuiteDescriptor job = job(cases[i][0], false);
            Check.that(!installer.install(job), cases[i][0] + ": no question");
            Check.equal(cases[i][0], cases[i][1],
                Integer.toString(job.getQuestion().getReason()));
            installer.cleanUp(job);
        }
        SuiteDescriptor failing = job("v2.jad", true);
        failing.listener = new Listener(base, true);
        try {
            installer.install(failing);
            Check.fail("an update with an unwritable database installed");
        } catch (IOException expected) {
            // The database write failed.
        }
        Listener.unblock(base);
        installer.cleanUp(failing);
        SelectorEntry kept = SelectorStream.findSuite(first.getStorageName());
        if (kept == null) {
            Check.fail("the old version was removed");
            return;
        }
        Check.equal("old version", "1.0", kept.version);
        Check.equal("old MIDlets", 1, kept.childCount);
        Check.equal("old attributes", "1.0",
            new SuiteInfo(kept, null).getAttribute("MIDlet-Version"));
        Check.that(NativeFile.isFile(path + ".jah") && NativeFile.isFile(path + "suite.utf")
            && NativeFile.isFile(path + "_d0.db"), "old files or record store lost");
        SuiteDescriptor update = job("v2.jad", true);
        Check.that(installer.install(update), "update not installed");
        Check.equal("same storage", first.getStorageName(), update.getStorageName());
        Check.equal("new version", "2.0", SelectorStream.findSuite(
            update.getStorageName()).version);
        Check.that(NativeFile.isFile(path + "_d0.db"), "record store lost on update");
        installer.removeSuite(update.getStorageName());
    }

    /** The memory measurement compiles again and again; the suite then installs. */
    private void measured() throws IOException {
        SuiteDescriptor job = job("ok.jad", true);
        job.memInstall = true;
        Check.that(installer.install(job), "not installed after the measurement");
        Check.that(NativeFile.isFile(base + job.getStorageName() + ".obj"), "no code");
        installer.removeSuite(job.getStorageName());
    }

    /**
     * A new suite whose commit fails at its nth change of file contents (suite.utf, the
     * reserved record store, the database), for every n until the commit gets through,
     * leaves neither an entry nor a file.
     */
    private void failedCommits() throws IOException {
        for (int n = 1; ; n++) {
            Check.that(n < 100, "the commit never got through");
            SuiteDescriptor job = job("datasize.jad", true);
            job.listener = new Listener(base, false, n);
            boolean installed;
            try {
                installed = installer.install(job);
            } catch (IOException e) {
                installed = false;
            } finally {
                Volume.failChangesFrom(0, false);
            }
            installer.cleanUp(job);
            if (installed) {
                installer.removeSuite(job.getStorageName());
                return;
            }
            Check.equal("failing change " + n + ": suites", 0,
                SelectorStream.listAllSuites().size());
            Check.equal("failing change " + n + ": files", 0,
                NativeFile.list(base + job.getStorageName()).size());
        }
    }

    /** The load-optimised copy cannot be written: the suite keeps its plain JAR. */
    private void fullVolume() throws IOException {
        SuiteDescriptor job = job("ok.jad", true);
        job.listener = new Listener(base, false);
        Check.that(installer.install(job), "not installed on a full volume");
        String path = base + job.getStorageName();
        Check.that(NativeFile.isFile(path + "suite.jar") && !NativeFile.isFile(path + ".jah")
            && !NativeFile.isFile(path + ".obj"), "plain JAR not kept");
        installer.removeSuite(job.getStorageName());
    }

    /**
     * The copied JAR's close loses its flush to the device: the install fails as on a full
     * volume (reason 100, "901 Insufficient Memory"), nothing installed, no temporary file.
     */
    private void lostJarFlush() throws IOException {
        SuiteDescriptor job = job("ok.jad", true);
        job.listener = new Listener(base, false, -1);
        try {
            installer.install(job);
            Check.fail("installed with its JAR's flush lost");
        } catch (InvalidJadException e) {
            Check.equal("the JAR's flush lost", InvalidJadException.DOWNLOAD_FULL, e.getReason());
            Check.equal("the JAR's flush lost: status", "901 Insufficient Memory",
                job.getStatusLine());
        } finally {
            Volume.failSyncs(false);
        }
        Check.that(!NativeFile.isFile(base + "t.p"), "the JAR's flush lost: temporary JAR left");
        Check.equal("the JAR's flush lost: suites", 0, SelectorStream.listAllSuites().size());
    }

    private static SuiteDescriptor job(String fixture, boolean force) {
        InstallJob job = new InstallJob();
        job.init(FIXTURES, FIXTURES + fixture, force, SuiteDescriptor.FROM_COMMAND_LINE);
        return job;
    }

    /**
     * Blocks the database write at commit, or the volume while the copy is written, or
     * fails the commit's failAt-th change of file contents.
     */
    private static final class Listener implements com.vorx.ams.install.InstallListener {
        private final String base;
        private final boolean blockDatabase;
        /** The change that fails in the commit; -1: every flush fails once the copy runs. */
        private final int failAt;

        Listener(String base, boolean blockDatabase) {
            this(base, blockDatabase, 0);
        }

        Listener(String base, boolean blockDatabase, int failAt) {
            this.base = base;
            this.blockDatabase = blockDatabase;
            this.failAt = failAt;
        }

        static void unblock(String base) throws IOException {
            NativeFile.delete(base + "selector.wrt/x");
            NativeFile.delete(base + "selector.wrt");
        }

        public void commitStarting() {
            Volume.failChangesFrom(Math.max(failAt, 0), true);
            if (blockDatabase) {
                try {
                    NativeFile.mkdir(base + "selector.wrt");
                    NativeFile.openOutputStream(base + "selector.wrt/x", NativeFile.WRITE)
                        .close();
                } catch (IOException e) {
                    Check.fail("cannot block the database: " + e);
                }
            }
        }

        public boolean showStatus(int textId, boolean flag) {
            if (!blockDatabase && failAt == 0 && textId == 267) {
                Volume.failChangesFrom(1, false);
            }
            return true;
        }

        public void confirmInstall(com.vorx.ams.registry.DescriptorParser attributes) {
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

        public boolean progress(int percent) {
            if (failAt < 0) {
                Volume.failSyncs(true);
            }
            return true;
        }
    }
}
