package tls;

import com.vorx.crypto.X509Certificate;
import com.vorx.security.ChainVerifier;
import harness.Check;
import javax.microedition.pki.CertificateException;

/**
 * Chains made by the openssl command against a verifier that trusts the test root: good
 * chains, bad dates, a foreign issuer, and issuers that are not allowed to issue (no CA
 * flag, a path length exceeded, no keyCertSign), each with its reason.
 */
public class ChainTest extends QuietTest {
    void check() throws Exception {
        Object[][] cases = {
            { "server intermediate", new Integer(0) },
            { "direct", new Integer(0) },
            { "root", new Integer(0) },
            { "direct root", new Integer(0) },
            { "expired", new Integer(CertificateException.EXPIRED) },
            { "future", new Integer(CertificateException.NOT_YET_VALID) },
            { "stranger", new Integer(CertificateException.UNRECOGNIZED_ISSUER) },
            { "stranger other_root", new Integer(CertificateException.UNRECOGNIZED_ISSUER) },
            { "other_root", new Integer(CertificateException.UNRECOGNIZED_ISSUER) },
            { "under_not_ca not_ca", new Integer(CertificateException.UNAUTHORIZED_INTERMEDIATE_CA) },
            { "too_deep below_path0 path0",
              new Integer(CertificateException.CERTIFICATE_CHAIN_TOO_LONG) },
            { "under_no_sign no_sign", new Integer(CertificateException.INAPPROPRIATE_KEY_USAGE) },
            { "critical", new Integer(CertificateException.BAD_EXTENSIONS) },
            { "sha256", new Integer(CertificateException.VERIFICATION_FAILED) },
            { "server root", new Integer(CertificateException.VERIFICATION_FAILED) },
        };
        for (int i = 0; i < cases.length; i++) {
            String names = (String) cases[i][0];
            int expected = ((Integer) cases[i][1]).intValue();
            Check.equal(names, expected, verify(chain(names)));
        }
        Check.equal("empty chain", CertificateException.BROKEN_CHAIN, verify(new X509Certificate[0]));
        replacement();
    }

    private static X509Certificate[] chain(String names) throws Exception {
        String[] parts = split(names);
        X509Certificate[] chain = new X509Certificate[parts.length];
        for (int i = 0; i < parts.length; i++) {
            chain[i] = Fixtures.cert(parts[i]);
        }
        return chain;
    }

    private static String[] split(String text) {
        java.util.Vector parts = new java.util.Vector();
        int start = 0;
        while (start <= text.length()) {
            int blank = text.indexOf(' ', start);
            blank = blank < 0 ? text.length() : blank;
            parts.addElement(text.substring(start, blank));
            start = blank + 1;
        }
        String[] out = new String[parts.size()];
        parts.copyInto(out);
        return out;
    }

    private static ChainVerifier trustingRoot() throws Exception {
        ChainVerifier verifier = new ChainVerifier();
        verifier.addTrusted(Fixtures.cert("root"));
        return verifier;
    }

    /** 0 when accepted, else the reason. */
    private static int verify(final X509Certificate[] chain) throws Exception {
        final ChainVerifier verifier = trustingRoot();
        int reason = new Failure() {
            void run() throws Exception {
                verifier.verifyChain(chain, null);
            }
        }.reason();
        return reason;
    }

    /** A trusted intermediate replaces the received copy, and the chain ends there. */
    private void replacement() throws Exception {
        ChainVerifier verifier = new ChainVerifier();
        X509Certificate intermediate = Fixtures.cert("intermediate");
        verifier.addTrusted(intermediate);
        X509Certificate[] chain = { Fixtures.cert("server"),
                                    new X509Certificate(intermediate.getEncoded()),
                                    Fixtures.cert("stranger") };
        verifier.verifyChain(chain, null);
        Check.that(chain[1] == intermediate, "trusted copy in place");
        Check.that(verifier.isVerified(chain[0]), "end entity remembered");
    }
}
