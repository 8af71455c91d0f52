package tls;

import com.vorx.crypto.X509Certificate;
import com.vorx.security.ChainVerifier;
import com.vorx.security.SecurityFiles;
import com.vorx.security.TrustedCertificateEntry;
import com.vorx.security.TrustedCertificateStore;
import harness.Check;
import java.io.ByteArrayOutputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.util.Hashtable;
import javax.microedition.pki.CertificateException;

/**
 * The trusted store built from the certificate folders of the device root and from the
 * device's stores (the PEM folders the suite's run names: "Other Root" and a copy of the test
 * root in "Root", a server certificate in "My"): purposes, the first copy of a
 * certificate, the rule for unmapped device roots in the signing store, domains from
 * "dommap.utf", and the user's flags in "certs.dat", which TLS honours too.
 */
public class StoreTest extends QuietTest {
    private static final String ROOT = "/Windows/certs/";
    private static final String WIM = ROOT + "SIM/WIM/trustedCertificates/";
    private static final String DF = ROOT + "SIM/DF/trustedCertificates/";
    private static final String DEVICE = ROOT + "DEVICE/";

    void check() throws Exception {
        Hashtable facts = Fixtures.table("facts.txt");
        place(WIM, "code");
        place(DF, "server");
        place(DF, "root");
        place(DEVICE, "root");
        place(DEVICE, "intermediate");
        write(DEVICE + "broken.cer", new byte[] { 0x30, 0x03, 1 });

        TrustedCertificateStore tls = TrustedCertificateStore.load(TrustedCertificateStore.PURPOSE_TLS);
        Check.equal("TLS store", "C=XX;O=Brevanic Test;CN=Test Root|O=Brevanic Test;CN=localhost|"
                    + "C=XX;O=Brevanic Test;CN=Test Intermediate|C=XX;O=Elsewhere;CN=Other Root|"
                    + "CN=localhost", subjects(tls.getCertificates(null)));
        Check.equal("fingerprint as openssl's", facts.get("root.fingerprint"),
                    tls.getFingerprintOf(Fixtures.cert("root")));
        Check.equal("by subject", 1, tls.getCertificates("C=XX;O=Brevanic Test;CN=Test Root").length);

        TrustedCertificateStore suites = TrustedCertificateStore.load(TrustedCertificateStore.PURPOSE_SUITES);
        Check.equal("signing store", "CN=Code Signer|C=XX;O=Brevanic Test;CN=Test Root|"
                    + "C=XX;O=Elsewhere;CN=Other Root", subjects(suites.getCertificates(null)));
        TrustedCertificateEntry other = suites.getEntries("trusted")[2];
        Check.equal("device store PEM as openssl's DER", facts.get("other_root.fingerprint"),
                    other.getFingerprint());
        Check.that(other.isFromDeviceStore() && !suites.getEntries("trusted")[1].isFromDeviceStore(),
                   "the folder's copy of the test root comes first");

        String intermediate = (String) facts.get("intermediate.fingerprint");
        writeDomainMap(new String[] { "# operator root", intermediate, "operator" });
        suites = TrustedCertificateStore.load(TrustedCertificateStore.PURPOSE_SUITES);
        TrustedCertificateEntry[] operators = suites.getEntries("operator");
        Check.equal("mapped device root", 1, operators.length);
        String keyHash = operators[0].getKeyHash();
        Check.equal("operator authorised", TrustedCertificateStore.AUTHORIZED,
                    suites.getAuthorizationStatus(keyHash, intermediate, "operator"));
        Check.equal("operator root gone", TrustedCertificateStore.OPERATOR_ROOT_MISSING,
                    suites.getAuthorizationStatus("AAAA", intermediate, "operator"));
        final TrustedCertificateStore store = suites;
        Check.equal("no key hash", "java.lang.SecurityException: Missing root key hash",
                    new Failure() {
                        void run() {
                            store.getAuthorizationStatus(null, "x", "operator");
                        }
                    }.thrown());

        String code = (String) facts.get("code.fingerprint");
        TrustedCertificateEntry codeEntry = suites.getEntries("trusted")[0];
        Check.equal("first trusted entry", code, codeEntry.getFingerprint());
        suites.setFlag(codeEntry, false, true);
        Check.that(suites.saveFlags(), "flags written");
        TrustedCertificateStore again = TrustedCertificateStore.load(TrustedCertificateStore.PURPOSE_SUITES);
        Check.equal("not offered", 3, again.getCertificates(null).length);
        Check.equal("still authorised", TrustedCertificateStore.AUTHORIZED,
                    again.getAuthorizationStatus(null, code, "trusted"));
        again.setFlag(again.getEntries("trusted")[0], false, false);
        again.saveFlags();
        again = TrustedCertificateStore.load(TrustedCertificateStore.PURPOSE_SUITES);
        Check.equal("disabled", TrustedCertificateStore.ROOT_DISABLED,
                    again.getAuthorizationStatus(null, code, "trusted"));
        Check.equal("record read back", Boolean.FALSE, readRecords().get(code));

        // A root out of use is no anchor for TLS servers either, from certs.dat and at once.
        String otherPrint = (String) facts.get("other_root.fingerprint");
        X509Certificate[] stranger = { Fixtures.cert("stranger") };
        Check.equal("enabled root anchors TLS", 0, verify(TrustedCertificateStore.load(
                        TrustedCertificateStore.PURPOSE_TLS), stranger));
        TrustedCertificateEntry otherEntry = again.getEntries("trusted")[2];
        again.setFlag(otherEntry, false, false);
        again.saveFlags();
        Check.equal("disabled root refused for TLS", CertificateException.UNRECOGNIZED_ISSUER,
                    verify(TrustedCertificateStore.load(TrustedCertificateStore.PURPOSE_TLS),
                           stranger));
        again.setFlag(otherEntry, true, false);
        again.saveFlags();
        Check.equal("enabled again", 0, verify(TrustedCertificateStore.load(
                        TrustedCertificateStore.PURPOSE_TLS), stranger));
        Check.that(!readRecords().containsKey(otherPrint), "no record once enabled");

        TrustedCertificateStore runSuites = TrustedCertificateStore.getForSuites();
        TrustedCertificateStore runTls = TrustedCertificateStore.getForTls();
        TrustedCertificateEntry shared = runSuites.getEntries("trusted")[2];
        runSuites.setFlag(shared, false, true);
        Check.equal("the run's TLS store sees the change unsaved", CertificateException.UNRECOGNIZED_ISSUER,
                    verify(runTls, stranger));
        runSuites.setFlag(shared, true, false);
        Check.equal("and its removal", 0, verify(runTls, stranger));
    }

    /** 0 when the store's enabled roots anchor the chain, else the reason. */
    private static int verify(TrustedCertificateStore store, final X509Certificate[] chain) {
        final ChainVerifier verifier = new ChainVerifier();
        X509Certificate[] anchors = store.getCertificates(null);
        for (int i = 0; i < anchors.length; i++) {
            verifier.addTrusted(anchors[i]);
        }
        return new Failure() {
            void run() throws Exception {
                verifier.verifyChain(chain, null);
            }
        }.reason();
    }

    /** The records of "certs.dat" as a new store reads them. */
    private static Hashtable readRecords() throws IOException {
        Hashtable records = new Hashtable();
        TrustedCertificateStore.readFlags(records);
        return records;
    }

    private static String subjects(X509Certificate[] certs) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < certs.length; i++) {
            out.append(i > 0 ? "|" : "").append(certs[i].getSubject());
        }
        return out.toString();
    }

    private static void place(String folder, String name) throws IOException {
        Fixtures.write(folder + name + ".cer", Fixtures.bytes(name + ".cer"));
    }

    private static void write(String path, byte[] bytes) throws IOException {
        Fixtures.write(path, bytes);
    }

    private static void writeDomainMap(String[] lines) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        DataOutputStream data = new DataOutputStream(bytes);
        for (int i = 0; i < lines.length; i++) {
            data.writeUTF(lines[i]);
        }
        write(SecurityFiles.getSecurityRoot() + "dommap.utf", bytes.toByteArray());
    }
}
