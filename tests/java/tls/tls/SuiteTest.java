package tls;

import com.vorx.crypto.CryptoUtil;
import com.vorx.tls.CipherSuite;
import com.vorx.tls.CipherSuiteList;
import com.vorx.tls.SessionCache;
import com.vorx.tls.SessionId;
import com.vorx.tls.SslSession;
import com.vorx.tls.SslUtil;
import harness.Check;

/**
 * The cipher-suite table and its preference order, the offer this provider allows (RC4
 * suites only), session identifiers, the cache's lifetime and purge, and the TLS PRF
 * against a model written from RFC 2246.
 */
public class SuiteTest extends QuietTest {
    /** Category 5 of the table in table order. */
    private static final int[] OFFERED = {
        0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10,
        0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x62, 0x63, 0x64, 0x65, 0x66,
    };

    void check() throws Exception {
        table();
        order();
        sessions();
        prf();
    }

    private void table() {
        CipherSuite rc4 = CipherSuite.forId(0x65);
        Check.equal("key exchange", "DHE_DSS_EXPORT1024", rc4.keyExchangeName());
        Check.equal("mac", "SHA", rc4.macName());
        CipherSuite none = CipherSuite.forId(0);
        Check.equal("null key exchange", "NULL|NULL", none.keyExchangeName() + "|" + none.macName());
        Check.that(!none.isSupported(), "null suite never supported");
        Check.that(CipherSuite.forId(0x62).isWeak() && !CipherSuite.forId(0x05).isWeak(),
                   "export limit makes a suite weak");
        Check.equal("3DES", "DESede/CBC/NoPadding 24 24 8 2",
                    describe(CipherSuite.forId(0x0A)));
        Check.equal("unknown id", "Unknown Ciphersuite with ID 0xFF", CipherSuite.forId(0xFF).getName());
        Check.equal("two bytes", "Unknown Ciphersuite with ID 0x12:34",
                    CipherSuite.forId(0x1234).getName());
        Check.that(CipherSuite.forId(0x1234) == CipherSuite.forId(0x1234), "placeholder kept");
        Check.equal("bad list kind", "java.lang.IllegalArgumentException: Invalid parameter: 5",
                    new Failure() {
                        void run() {
                            new CipherSuiteList(5);
                        }
                    }.thrown());
        Check.equal("version text", "00|03:01", SslUtil.versionHex(0) + "|" + SslUtil.versionHex(0x0301));
    }

    private static String describe(CipherSuite s) {
        return s.getTransformation() + " " + s.getKeyMaterialLength() + " "
            + s.getExpandedKeyLength() + " " + s.getIvLength() + " " + s.cipherKind();
    }

    /** The preference rules give the published order; this provider offers its RC4 suites. */
    private void order() {
        CipherSuiteList list = new CipherSuiteList(CipherSuiteList.EMPTY);
        for (int i = 0; i < OFFERED.length; i++) {
            list.insertSorted(CipherSuite.forId(OFFERED[i]));
        }
        Check.equal("preference order",
                    "0A 13 16 0D 10 05 07 66 04 09 12 15 0C 0F 62 63 64 65 08 11 14 0B 0E 03 06",
                    ids(list));
        Check.equal("default offer", "05 04 64 03", ids(new CipherSuiteList(CipherSuiteList.DEFAULT)));
        Check.that(new CipherSuiteList(CipherSuiteList.ALL).size() >= 44, "all known suites");
    }

    private static String ids(CipherSuiteList list) {
        StringBuffer out = new StringBuffer();
        for (int i = 0; i < list.size(); i++) {
            int id = list.elementAt(i).getId();
            out.append(i > 0 ? " " : "").append(CryptoUtil.toHex(new byte[] { (byte) id }));
        }
        return out.toString();
    }

    private void sessions() {
        SessionId id = new SessionId(new byte[] { 0x0A, 0x1B });
        Check.equal("id text", "id: 0A:1B", id.toString());
        Check.equal("short text", "0A:1B...", id.shortText());
        int h = ((0x0A << 3) + 0x1B) << 3;
        Check.equal("hash", h, id.hashCode());
        Check.that(id.equals(new SessionId(new byte[] { 0x0A, 0x1B })), "equal by bytes");

        SessionCache cache = SessionCache.getInstance();
        long t = 1000000000L;
        SslSession s = new SslSession(0x0301, t);
        s.setValid(true);
        cache.put("host:443", s, t);
        Check.that(cache.get("host:8443", t) == null, "another port, another entry");
        Check.that(cache.get("host:443", t + 1200000) == s, "alive to its last millisecond");
        Check.that(cache.get("host:443", t + 1200001) == null && !s.isValid(), "then dead");
        SslSession refused = new SslSession(0x0301, t);
        cache.put("other:1", refused, t + 1200001);
        Check.that(cache.get("other:1", t + 1200001) == null, "a session not valid is not returned");
    }

    private void prf() {
        for (int i = 0; i < Model.PRF.length; i++) {
            String[] c = Model.PRF[i];
            byte[] out = SslUtil.prf(Fixtures.unhex(c[0]), c[1].getBytes(), Fixtures.unhex(c[2]),
                                     Integer.parseInt(c[3]));
            Check.equal("PRF " + c[1] + " secret " + c[0].length() / 2, c[4], Fixtures.hex(out));
        }
    }
}
