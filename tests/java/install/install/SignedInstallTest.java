package install;

import com.vorx.ams.install.InstallJob;
import com.vorx.ams.install.Installer;
import com.vorx.ams.registry.InvalidJadException;
import com.vorx.ams.registry.SelectorEntry;
import com.vorx.ams.registry.SelectorStream;
import com.vorx.ams.install.SuiteDescriptor;
import com.vorx.ams.registry.SuiteInfo;
import com.vorx.io.NativeFile;
import com.vorx.security.SecurityFiles;
import harness.Check;
import harness.Test;
import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.OutputStream;

/**
 * Signed suites (make_signed.py: chains made with openssl, the JAR signed with `openssl dgst
 * -sha1 -sign`) against roots trusted for suites: a good chain installs in its root's domain
 * with the signer recorded, every fault fails with its reason and leaves nothing installed.
 */
public final class SignedInstallTest implements Test {
    private static final String FIXTURES = "/fixtures/";
    private final Installer installer = Installer.getInstance();

    public void run() throws Throwable {
        trustRoots();
        installed("signed_good.jad", "trusted", "Brevanic Vendor, XX", false,
                  "C=XX;O=Brevanic Vendor;CN=Vendor");
        installed("signed_second.jad", "trusted", "Brevanic Vendor, XX", false,
                  "C=XX;O=Brevanic Vendor;CN=Vendor");
        installed("signed_direct.jad", "operator", "Brevanic Operator, XX", true,
                  "O=Brevanic Operator;CN=Operator Vendor");
        String[][] refused = {
            {"signed_tampered.jad", "9"}, {"signed_badtext.jad", "8"},
            {"signed_othercert.jad", "9"}, {"signed_expired.jad", "56"},
            {"signed_unknown.jad", "56"}, {"signed_notca.jad", "56"},
            {"signed_server.jad", "56"}, {"signed_nochain1.jad", "4"},
        };
        for (int i = 0; i < refused.length; i++) {
            SuiteDescriptor job = job(refused[i][0]);
            try {
                installer.install(job);
                Check.fail(refused[i][0] + " installed");
            } catch (InvalidJadException e) {
                Check.equal(refused[i][0], refused[i][1], Integer.toString(e.getReason()));
                Check.equal(refused[i][0] + " status", "909 Application authentication failure",
                            job.getStatusLine());
            }
            Check.equal(refused[i][0] + ": suites", 0, SelectorStream.listAllSuites().size());
        }
        SuiteDescriptor denied = job("unsigned_denied.jad");
        try {
            installer.install(denied);
            Check.fail("a required permission no domain grants installed");
        } catch (InvalidJadException e) {
            Check.equal("required permission refused", InvalidJadException.PERMISSION_DENIED,
                        e.getReason());
            Check.equal("its status", "910 Application authorization failure",
                        denied.getStatusLine());
        }
        SuiteDescriptor optional = job("unsigned_optional.jad");
        Check.that(installer.install(optional), "an optional one is left out");
        installer.removeSuite(optional.getStorageName());
        signerChanges();
    }

    /**
     * An update signed by another signer under another root is verified on its own: the
     * suite keeps its storage and takes the new root's domain and the new signer. An update
     * without a signature may not replace a signed suite ("910", reason 59), which stays as
     * it was.
     */
    private void signerChanges() throws IOException {
        SuiteDescriptor first = job("signed_good.jad");
        Check.that(installer.install(first), "signed suite not installed");
        SuiteDescriptor update = job("signed_direct.jad");
        Check.that(installer.install(update), "update by another signer not installed");
        Check.equal("same suite", first.getStorageName(), update.getStorageName());
        Check.equal("one suite", 1, SelectorStream.listAllSuites().size());
        SelectorEntry suite = SelectorStream.findSuite(update.getStorageName());
        Check.equal("new root's domain", "operator", suite.domain);
        Check.equal("new signer", "Brevanic Operator, XX", suite.signingInfo);
        Check.that(suite.rootKeyHash != null, "the operator root's key hash");
        Check.equal("new signer kept", "O=Brevanic Operator;CN=Operator Vendor",
                    new SuiteInfo(suite, null).getAttribute("::Signer"));

        SuiteDescriptor unsigned = job("unsigned_update.jad");
        try {
            installer.install(unsigned);
            Check.fail("an unsigned update replaced a signed suite");
        } catch (InvalidJadException e) {
            Check.equal("unsigned update", InvalidJadException.UNSIGNED_REPLACES_SIGNED,
                        e.getReason());
            Check.equal("its status", "910 Application authorization failure",
                        unsigned.getStatusLine());
        }
        suite = SelectorStream.findSuite(update.getStorageName());
        Check.equal("still the operator's", "operator", suite.domain);
        Check.that(new SuiteInfo(suite, null).isSigned(), "still signed");
        installer.removeSuite(update.getStorageName());
    }

    /** The signing root in the WIM folder (domain "trusted"); the operator root mapped. */
    private static void trustRoots() throws IOException {
        copy(FIXTURES + "signing/root.cer", "/Windows/certs/SIM/WIM/trustedCertificates/root.cer");
        copy(FIXTURES + "signing/operator_root.cer", "/Windows/certs/DEVICE/operator.cer");
        String facts = new String(SecurityFiles.readFile(FIXTURES + "signing/fingerprints.txt"));
        String fingerprint = facts.substring(facts.indexOf(' ') + 1).trim();
        ByteArrayOutputStream map = new ByteArrayOutputStream();
        DataOutputStream data = new DataOutputStream(map);
        data.writeUTF(fingerprint);
        data.writeUTF("operator");
        write(SecurityFiles.getSecurityRoot() + "dommap.utf", map.toByteArray());
    }

    private void installed(String fixture, String domain, String signingInfo, boolean keyHash,
                           String subject)
            throws IOException {
        SuiteDescriptor job = job(fixture);
        Check.that(installer.install(job), fixture + " not installed");
        Check.equal(fixture + " status", "900 Success", job.getStatusLine());
        SelectorEntry suite = SelectorStream.findSuite(job.getStorageName());
        Check.equal(fixture + " domain", domain, suite.domain);
        Check.equal(fixture + " signer", signingInfo, suite.signingInfo);
        Check.that(suite.rootCertHash != null && (suite.rootKeyHash != null) == keyHash,
                   fixture + " root recorded");
        Check.that(suite.permissions != null, fixture + ": permissions settled at install");
        SuiteInfo info = new SuiteInfo(suite, null);
        Check.equal(fixture + " signer kept", subject, info.getAttribute("::Signer"));
        Check.that(info.getAttribute("::AuthorisOr") != null
                   && info.getAttribute("::SignerSerNo") != null, fixture + " root kept");
        installer.removeSuite(job.getStorageName());
    }

    private static SuiteDescriptor job(String fixture) {
        InstallJob job = new InstallJob();
        job.init(FIXTURES, FIXTURES + fixture, true, SuiteDescriptor.FROM_COMMAND_LINE);
        return job;
    }

    private static void copy(String from, String to) throws IOException {
        write(to, SecurityFiles.readFile(from));
    }

    private static void write(String path, byte[] bytes) throws IOException {
        for (int slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1)) {
            String folder = path.substring(0, slash);
            if (NativeFile.typeOf(folder) == -1) {
                NativeFile.mkdir(folder);
            }
        }
        OutputStream out = NativeFile.openOutputStream(path, NativeFile.WRITE);
        out.write(bytes);
        out.close();
    }
}
